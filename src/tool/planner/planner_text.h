// The planning for a terminal: each month a grid of weeks drawn with box
// characters in 78 columns, Monday first.
#pragma once

#include <string>

#include "tool/planner/planner_days.h"

namespace qv {

// With `colour`, events take the list's colours and today's date is shown in
// reverse video; it is bracketed in any case.
std::string planner_text(const Planner& planner, bool colour);

}  // namespace qv

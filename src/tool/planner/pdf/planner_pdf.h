// The planning as a PDF: the year on one A4 landscape page, or each month on
// an A4 portrait page.
#pragma once

#include <string>

#include "tool/planner/planner_days.h"

namespace qv {

std::string planner_pdf(const Planner& planner);

}  // namespace qv

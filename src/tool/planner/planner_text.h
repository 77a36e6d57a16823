// The planning for a terminal: each month a grid of weeks drawn with box
// characters in 78 columns, Monday first.
#pragma once

#include <string>

#include "text/locale_charset.h"
#include "tool/planner/planner_days.h"

namespace qv {

// With `colour`, events take the list's colours and today's date is shown in
// reverse video; it is bracketed in any case. The text is UTF-8 holding only
// characters of `set`: in a set of one byte a character the frame is drawn
// with "+", "-" and "|", texts cut with "~", and each character the set lacks
// takes one it has, so that the columns hold once converted.
std::string planner_text(const Planner& planner, bool colour, const LocaleCharset& set = {});

}  // namespace qv

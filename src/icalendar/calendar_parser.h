// An iCalendar file read into its components.
#pragma once

#include <optional>
#include <string_view>

#include "icalendar/calendar_model.h"

namespace qv {

// Nothing when the text is not one whole VCALENDAR (BEGIN to END, every
// component closed in order). A byte-order mark and blank lines before it
// are skipped, as some programs write them.
std::optional<Calendar> parse_calendar(std::string_view text);

}  // namespace qv

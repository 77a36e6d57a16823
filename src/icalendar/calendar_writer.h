// The pieces of an iCalendar file as written: folded lines, TEXT values, dates.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "icalendar/calendar_date.h"

namespace qv {

// The line and its CR LF; folded before 75 octets, never inside a UTF-8 sequence.
void append_folded_line(std::string& out, std::string_view line);

// A TEXT value: "\\", ";", "," and line ends escaped.
std::string escaped_text(std::string_view text);

// "AAAAMMJJ".
std::string date_value(const CalendarDate& date);

// "AAAAMMJJTHHMMSSZ", as DTSTAMP wants it.
std::string utc_stamp(std::time_t stamp);

}  // namespace qv

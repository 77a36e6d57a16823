// Events as an iCalendar file: one all-day event each.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "tool/events/export_events.h"

namespace qv {

// Content lines are folded before 75 octets, never inside a UTF-8 sequence;
// CR LF ends each.
void append_folded_line(std::string& out, std::string_view line);
// A TEXT value with its backslashes, semicolons, commas and line ends escaped.
std::string escaped_text(std::string_view text);
// "20260512T083000Z", as DTSTAMP takes it.
std::string utc_stamp(std::time_t stamp);

// One VEVENT, BEGIN to END; `stamp` is the moment of the export (DTSTAMP).
std::string icalendar_event(const OutgoingEvent& event, std::time_t stamp);

// A whole VCALENDAR holding the events in this order.
std::string write_icalendar(const std::vector<OutgoingEvent>& events, std::time_t stamp);

}  // namespace qv

// The diary's events as an iCalendar file: one all-day event each.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "tool/events/export_events.h"

namespace qv {

// One VEVENT, BEGIN to END; `stamp` is the moment of the export (DTSTAMP).
std::string icalendar_event(const OutgoingEvent& event, std::time_t stamp);

// A whole VCALENDAR holding the events in this order.
std::string write_icalendar(const std::vector<OutgoingEvent>& events, std::time_t stamp);

}  // namespace qv

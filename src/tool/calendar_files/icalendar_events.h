// The diary's events read from an iCalendar file.
#pragma once

#include <string>

#include "dates/civil_date.h"
#include "tool/events/incoming_event.h"

namespace qv {

// All-day and timed events, on the day their instant falls on in the local
// zone; only an unbounded yearly rule on a fixed day and month makes a yearly
// event. Any other series (RRULE, RDATE, occurrences moved by RECURRENCE-ID)
// gives its first date on or after `today`, or its last when all are past,
// with a note. An event that cannot be read, or is cancelled, is left out
// with a note; only what is wrong with the file as a whole is an error.
IncomingEvents events_from_icalendar(const std::string& text, const CivilDate& today);

}  // namespace qv

// Events read from another program's file, before they become records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dates/civil_date.h"
#include "dates/event_kind.h"

namespace qv {

struct IncomingEvent {
    CivilDate date;
    std::string text;                   // UTF-8, as found
    EventKind kind = EventKind::dated;  // anniversary: recurs every year on its day
    std::string where;                  // "ligne 12" or "UID ...", for messages
    // The diary holds only an approximation of it: one date of a series, the
    // first day of several.
    bool approximate = false;
    // Days an earlier reading may have put it on: those its instant falls on
    // in other zones, a series' date before today.
    std::vector<CivilDate> also_on;
};

struct IncomingEvents {
    std::vector<IncomingEvent> events;
    std::vector<std::string> notes;      // what was read but left out, and why
    std::optional<std::string> error;    // the file cannot be used at all
    std::vector<std::string> cancelled;  // events called off (STATUS:CANCELLED), by `where`
};

// All-day and timed events, on the day their instant falls on in the local
// zone; only an unbounded yearly rule on a fixed day and month makes a yearly
// event. Any other series (RRULE, RDATE, occurrences moved by RECURRENCE-ID)
// gives its first date on or after `today`, or its last when all are past,
// with a note. An event that cannot be read, or is cancelled, is left out
// with a note; only what is wrong with the file as a whole is an error.
IncomingEvents events_from_icalendar(const std::string& text, const CivilDate& today);

// The CSV that the export writes: columns "date" and "texte" found by the
// header, a text beginning with "*" marks a permanent event; a row whose
// date cannot be read is left out with a note.
IncomingEvents events_from_csv(const std::string& text);

}  // namespace qv

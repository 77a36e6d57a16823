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
};

struct IncomingEvents {
    std::vector<IncomingEvent> events;
    std::vector<std::string> notes;    // what was read but left out, and why
    std::optional<std::string> error;  // the file cannot be used at all
};

// All-day and timed events (a time is taken in the local time zone); only an
// unbounded yearly rule on a fixed day and month makes a yearly event, any
// other rule gives its first date that EXDATE leaves, with a note; cancelled
// events and changed occurrences of a recurring one are left out.
IncomingEvents events_from_icalendar(const std::string& text);

// The CSV that the export writes: columns "date" and "texte" found by the
// header, a text beginning with "*" marks a permanent event.
IncomingEvents events_from_csv(const std::string& text);

}  // namespace qv

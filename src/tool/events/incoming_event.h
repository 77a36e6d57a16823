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

}  // namespace qv

// What the components of an iCalendar file hold, as written, before any of
// it is interpreted: a VTIMEZONE may come after the events that use it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "icalendar/calendar_zones.h"
#include "icalendar/content_lines.h"

namespace qv {

// A date value with the zone it is given in, copied out of its line.
struct DatedValue {
    std::string value;
    std::optional<std::string> tzid;
    explicit DatedValue(const ContentLine& cl);
    const std::string* zone() const { return tzid ? &*tzid : nullptr; }
};

struct CalendarEvent {
    int ordinal = 0;  // its place among the file's VEVENTs, from 1
    std::optional<DatedValue> start, end, recurrence_id;
    std::string uid, summary, duration;  // TEXT values unescaped
    std::vector<std::string> rules;      // RRULE values
    std::vector<DatedValue> exdates, rdates;
    bool cancelled = false;  // STATUS:CANCELLED
    // Properties of other programs ("X-..."), their TEXT values unescaped.
    std::vector<std::pair<std::string, std::string>> extensions;

    // The value of an "X-" property, its name compared without regard to case.
    const std::string* extension(std::string_view name) const;
};

// A line left out because it is longer than kMaxContentLine.
struct LongLine {
    int line = 0;
    std::string name;  // its property's name, when it can be read
    int event = 0;     // the ordinal of the VEVENT it is in, 0 outside one
};

struct Calendar {
    std::vector<CalendarEvent> events;
    std::vector<std::pair<std::string, std::vector<ZoneObservance>>> zones;  // by TZID
    std::vector<LongLine> long_lines;
};

}  // namespace qv

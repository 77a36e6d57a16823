// The moments of an iCalendar file as written: dates, times, offsets and durations.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "icalendar/calendar_date.h"

namespace qv {

struct Moment {
    CalendarDate date;
    bool timed = false;
    int hour = 0, minute = 0, second = 0;
    bool utc = false;
};

// "AAAAMMJJ" or "AAAAMMJJTHHMMSS", "Z" after for UTC. The fields are not
// checked here: an impossible date is refused by the reader with its values.
std::optional<Moment> parse_moment(std::string_view value);

// Seconds of the moment's wall clock, counted as if it were UTC.
std::int64_t wall_seconds(const Moment& m);
std::int64_t time_of_day(const Moment& m);

// Whole days since 1970 of a count of seconds, rounded down before it too.
std::int64_t days_of(std::int64_t seconds);

// "+0100", "-0800", "+013045": seconds east of UTC.
std::optional<int> parse_utc_offset(std::string_view value);

// "P4D", "PT36H", "P1W", "P1DT2H": seconds, or nothing (a negative one too).
std::optional<std::int64_t> duration_seconds(std::string_view value);

}  // namespace qv

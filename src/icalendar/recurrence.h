// Recurrence rules (RRULE) of incoming events, seen day by day: which ones
// are the diary's anniversaries, and the date the diary shows of the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "icalendar/calendar_date.h"
#include "icalendar/calendar_time.h"

namespace qv {

struct RecurrenceRule {
    std::string freq;  // "YEARLY", "WEEKLY"...
    int interval = 1;
    std::optional<int> count;
    std::optional<CalendarDate> until;  // the last day, its time aside
    std::optional<Moment> until_time;   // UNTIL as written, when it gives a time of day
    std::vector<int> by_month, by_month_day, by_year_day;
    std::vector<std::pair<int, int>> by_day;  // (ordinal, 0 = every; weekday, 0 = Sunday)
    int week_start = 1;                       // Monday
    // Positions among the dates of each period (BYSETPOS: 1 the first, -1 the last).
    std::vector<int> by_set_pos;
    // Parts that a day-by-day reading cannot follow (BYWEEKNO, frequencies
    // below a day); the times of a day (BYHOUR...) change no date.
    bool beyond_days = false;
};

// nullopt when FREQ is missing or a part cannot be read.
std::optional<RecurrenceRule> parse_rrule(std::string_view value);

// An unbounded FREQ=YEARLY on one fixed day and month: that day and month.
// The day of the year 60 to 62 alone (BYYEARDAY, as the export writes a day
// kept past February's end) gives 29/2 to 31/2.
std::optional<std::pair<int, int>> plain_yearly(const RecurrenceRule& rule,
                                                const CalendarDate& start);

// Day checks a whole file may spend looking for first dates: a hostile rule
// cannot make an import slow.
inline constexpr long kRecurrenceBudget = 2'000'000;  // the messages say "2 000 000"

// Whether the rule, begun on `start`, falls on `day` (its count and end aside).
bool rule_falls_on(const RecurrenceRule& rule, const CalendarDate& start, const CalendarDate& day);

// The dates of a series: its rule's from `start` (which counts as the first),
// the dates added to it (RDATE, occurrences moved onto them), less the
// dates excluded (EXDATE, occurrences moved away or cancelled). Days are
// those of days_from_date, sorted.
struct Series {
    std::optional<CalendarDate> start;  // none when only added dates make it
    std::optional<RecurrenceRule> rule;
    std::vector<std::int64_t> added, excluded;
};

// The date of the series the diary shows: the first on or after `today`, or
// the last one when all are past, up to the end of 2099; `previous` is the
// last before `today`, when there is one. Nothing when every date is
// excluded, or when `budget` runs out (then set below 0).
std::optional<CalendarDate> shown_date(const Series& series, const CalendarDate& today,
                                       long& budget, std::optional<CalendarDate>& previous);

}  // namespace qv

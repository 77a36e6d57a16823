// Recurrence rules (RRULE) of incoming events, seen day by day: which ones
// are the diary's anniversaries, and the first date of the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dates/civil_date.h"

namespace qv {

struct RecurrenceRule {
    std::string freq;  // "YEARLY", "WEEKLY"...
    int interval = 1;
    std::optional<int> count;
    std::optional<CivilDate> until;
    std::vector<int> by_month, by_month_day, by_year_day;
    std::vector<std::pair<int, int>> by_day;  // (ordinal, 0 = every; weekday, 0 = Sunday)
    int week_start = 1;                       // Monday
    // Parts that a day-by-day reading cannot follow (BYWEEKNO, BYSETPOS, times).
    bool beyond_days = false;
};

// nullopt when FREQ is missing or a part cannot be read.
std::optional<RecurrenceRule> parse_rrule(std::string_view value);

// An unbounded FREQ=YEARLY on one fixed day and month: that day and month.
// The day of the year 60 to 62 alone (BYYEARDAY, as the export writes a day
// kept past February's end) gives 29/2 to 31/2.
std::optional<std::pair<int, int>> plain_yearly(const RecurrenceRule& rule, const CivilDate& start);

// Day checks a whole file may spend looking for first dates: a hostile rule
// cannot make an import slow.
inline constexpr long kRecurrenceBudget = 2'000'000;  // the messages say "2 000 000"

// The first date of the rule from `start` (which counts as the first) that is
// not in `excluded` (days of civil_days, sorted), up to the end of 2099; nullopt when
// there is none, or when `budget` runs out (then set below 0).
std::optional<CivilDate> first_occurrence(const RecurrenceRule& rule, const CivilDate& start,
                                          const std::vector<std::int64_t>& excluded, long& budget);

}  // namespace qv

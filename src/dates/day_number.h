// Day numbers: a count of days that grows by one from each date to the next,
// with every year divisible by four a leap year; and the French weekday names.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The years the diary keeps: its calendar, its entry and its imports.
inline constexpr int kFirstYear = 1900, kLastYear = 2099;
inline bool year_in_range(int year) {
    return kFirstYear <= year && year <= kLastYear;
}
// The kept year nearest to `year`: where an anniversary or a feast entered
// under a clock that ran out of the range while the program was open goes.
inline int kept_year(int year) {
    return year < kFirstYear ? kFirstYear : year > kLastYear ? kLastYear : year;
}

// Exact for every date; a day past the month's end runs on into the next month,
// day 0 is the last day of the month before.
std::int32_t compute_day_number(int day, int month, int year);

// Days in a month, every year divisible by four a leap year; 31 for a month
// outside 1..12.
int month_length(int month, int year);

// trunc(n) mod 7, 0 = Sunday; negative n are brought into 0..6.
int weekday_index(std::int32_t n);
std::string weekday_name(std::int32_t n);    // 8 characters, blank-padded
std::string weekday_abbrev(std::int32_t n);  // two letters

}  // namespace qv

// Calendar dates: the Gregorian calendar other programs use, the diary's own
// stored dates brought onto it, and the two forms in which a date is typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dates/day_number.h"

namespace qv {

struct CivilDate {
    int day = 0, month = 0, year = 0;
    bool operator==(const CivilDate&) const = default;
};

// "J/M/AAAA" (leading zeros optional) or "AAAA-MM-JJ"; fields are checked for
// 1..31 and 1..12 only, as the entry dialogue does.
std::optional<CivilDate> parse_date(std::string_view text);

// The real date a stored date stands for: a day past the month's end runs on
// into the next months, as the list sorts it. Months have their Gregorian
// lengths: 29/2/1900, which the diary counts, runs on to 1/3/1900.
CivilDate actual_date(int day, int month, int year);
CivilDate next_day(const CivilDate& date);

// The diary's day number of the date.
std::int32_t compute_day_number(const CivilDate& date);

// The Gregorian calendar, for dates other programs read and write.
bool gregorian_leap(int year);
int gregorian_month_length(int month, int year);
bool is_real_date(const CivilDate& date);
// Days since 1/1/1970 and back, and the day of the year from 1.
std::int64_t civil_days(const CivilDate& date);
CivilDate civil_from_days(std::int64_t days);
int day_of_year(const CivilDate& date);
// 0 = Sunday.
int civil_weekday(std::int64_t days);

}  // namespace qv

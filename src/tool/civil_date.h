// Dates as the companion command reads and writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dates/day_number.h"

namespace qv {

struct CivilDate {
    int day = 0, month = 0, year = 0;
    bool operator==(const CivilDate&) const = default;
};

// The system date, local time.
CivilDate system_today();

// "J/M/AAAA" (leading zeros optional) or "AAAA-MM-JJ"; fields are checked for
// 1..31 and 1..12 only, as the entry dialogue does.
std::optional<CivilDate> parse_date(std::string_view text);

// The real date a stored date stands for: a day past the month's end runs on
// into the next months, as its day number does (every fourth year a leap year).
CivilDate actual_date(int day, int month, int year);
CivilDate next_day(const CivilDate& date);

// "JJ/MM/AAAA" with zeros, for files; the list's form has blanks instead.
std::string two_digit_date(const CivilDate& date);
std::string list_date(int day, int month, int year);

}  // namespace qv

// The Gregorian dates of iCalendar values, counted in days since 1970.
#pragma once

#include <cstdint>

namespace qv {

struct CalendarDate {
    int day = 0, month = 0, year = 0;
    bool operator==(const CalendarDate&) const = default;
};

bool leap_year(int year);
int days_in_month(int month, int year);
bool real_date(const CalendarDate& date);
// A day past the month's end runs on into the next month, as a month past
// December into the next year.
std::int64_t days_from_date(const CalendarDate& date);
CalendarDate date_from_days(std::int64_t days);
// The day of the year, from 1.
int year_day(const CalendarDate& date);
// 0 = Sunday.
int weekday_from_days(std::int64_t days);

}  // namespace qv

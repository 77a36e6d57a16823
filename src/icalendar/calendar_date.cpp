/*
 * Converts between day, month and year and a running day count, using the standard chrono
 * calendar. Differences and weekdays are worked out on the count.
 */
#include "icalendar/calendar_date.h"

#include <chrono>

namespace qv {

namespace chr = std::chrono;

bool leap_year(int year) {
    return chr::year{year}.is_leap();
}

int days_in_month(int month, int year) {
    if (month < 1 || month > 12) return 0;
    const auto last = chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::last;
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// A month outside 1 to 12 has 0 days, so no day passes for it.
bool real_date(const CalendarDate& date) {
    return date.day >= 1 && date.day <= days_in_month(date.month, date.year);
}

std::int64_t days_from_date(const CalendarDate& date) {
    // Months are added to January, so month 13 of 2024 becomes January 2025. The day is added to
    // the count afterwards: 31 February 2023 comes out as 3 March.
    const chr::year_month month = chr::year{date.year} / chr::January + chr::months{date.month - 1};
    const chr::sys_days first{month / 1};
    return first.time_since_epoch().count() + date.day - 1;
}

CalendarDate date_from_days(std::int64_t days) {
    const chr::year_month_day ymd{chr::sys_days{chr::days{days}}};
    return {static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
}

int year_day(const CalendarDate& date) {
    return static_cast<int>(days_from_date(date) - days_from_date({1, 1, date.year})) + 1;
}

int weekday_from_days(std::int64_t days) {
    return static_cast<int>(chr::weekday{chr::sys_days{chr::days{days}}}.c_encoding());
}

}  // namespace qv

/*
 * Works out the calendar's geometry and its paging order without touching the screen. Stepping
 * past either end of the year range comes back in at the other end.
 */
#include "screens/calendar_layout.h"

#include "dates/day_number.h"

namespace qv {
namespace {

int wrapped_year(int year) {
    if (year < kFirstYear) return kLastYear;
    if (year > kLastYear) return kFirstYear;
    return year;
}

}  // namespace

int first_weekday(int month, int year) {
    return weekday_index(compute_day_number(1, month, year));
}

DayPlace day_place(int day, int first_weekday) {
    // Cells count from the Sunday of the first week. With first_weekday 3, day 1 is cell 3 (column
    // 9, row 0) and day 5 is cell 7 (column 0, row 1).
    const int cell = day + first_weekday - 1;
    return {3 * (cell % 7), cell / 7};
}

HalfYear previous_half(HalfYear h) {
    if (h.first_month == 7) return {h.year, 1};
    // Going back from the first half of 1900 gives the second half of 2099.
    return {wrapped_year(h.year - 1), 7};
}

HalfYear next_half(HalfYear h) {
    if (h.first_month == 1) return {h.year, 7};
    return {wrapped_year(h.year + 1), 1};
}

}  // namespace qv

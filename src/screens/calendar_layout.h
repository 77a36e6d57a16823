// Where the calendar puts things: month lengths, the place of each day in its
// month's block, and the order of the half-years.
#pragma once

namespace qv {

// 0 = Sunday .. 6 = Saturday.
int first_weekday(int month, int year);

// Offsets from a month block's origin (the "Di" column, the first week's row).
struct DayPlace {
    int column;
    int row;
};
DayPlace day_place(int day, int first_weekday);

struct HalfYear {
    int year;
    int first_month;  // 1 or 7
    bool operator==(const HalfYear&) const = default;
};

// 2099 wraps round to 1900 and back.
HalfYear previous_half(HalfYear h);
HalfYear next_half(HalfYear h);

}  // namespace qv

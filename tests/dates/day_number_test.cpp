/*
 * Checks the diary's day numbers and the weekdays drawn from them. compute_day_number turns a date
 * into a number, and weekday_index, weekday_name and weekday_abbrev work from that number alone,
 * with Sunday as 0. Dates past a month's end are accepted and share the number of the day they run
 * onto.
 */
#include "dates/day_number.h"

#include <gtest/gtest.h>

#include <chrono>

namespace qv {
namespace {

struct Worked {
    int day, month, year;
    std::int32_t day_number;
    int weekday;
    const char* name;
};

TEST(DayNumber, WorkedValues) {
    // The weekday is the number modulo 7: 107995 leaves 6, a Saturday. 31/4/1995 and 1/5/1995 both
    // give 107808. Names are padded to eight characters, so the blanks are part of the expected
    // value.
    const Worked cases[] = {
        {1, 1, 1900, 72989, 0, "Dimanche"},    {28, 2, 1900, 73047, 2, "Mardi   "},
        {29, 2, 1900, 73048, 3, "Mercredi"},   {1, 3, 1900, 73049, 4, "Jeudi   "},
        {1, 4, 1995, 107778, 6, "Samedi  "},   {31, 4, 1995, 107808, 1, "Lundi   "},
        {1, 5, 1995, 107808, 1, "Lundi   "},   {4, 11, 1995, 107995, 6, "Samedi  "},
        {31, 12, 1999, 109513, 5, "Vendredi"}, {1, 1, 2000, 109514, 6, "Samedi  "},
        {28, 2, 2000, 109572, 1, "Lundi   "},  {29, 2, 2000, 109573, 2, "Mardi   "},
        {1, 3, 2000, 109574, 3, "Mercredi"},   {31, 12, 2099, 146038, 4, "Jeudi   "},
        {0, 3, 1995, 107746, 2, "Mardi   "},   {28, 2, 1995, 107746, 2, "Mardi   "},
    };
    for (const auto& c : cases) {
        const std::int32_t n = compute_day_number(c.day, c.month, c.year);
        EXPECT_EQ(n, c.day_number) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(weekday_index(n), c.weekday) << n;
        EXPECT_EQ(weekday_name(n), c.name) << n;
    }
}

TEST(DayNumber, EveryDayFrom1March1900To2099MatchesTheGregorianCalendar) {
    using namespace std::chrono;
    // Starts in March because 29/2/1900 has a number of its own, 73048; the numbers before it name
    // weekdays one earlier than the Gregorian calendar does.
    const sys_days first = year{1900} / March / 1;
    const sys_days last = year{2099} / December / 31;
    for (sys_days d = first; d <= last; d += days{1}) {
        const year_month_day ymd{d};
        const std::int32_t n =
            compute_day_number(static_cast<int>(unsigned(ymd.day())),
                               static_cast<int>(unsigned(ymd.month())), int(ymd.year()));
        ASSERT_EQ(n, 73049 + (d - first).count())
            << int(ymd.year()) << "-" << unsigned(ymd.month()) << "-" << unsigned(ymd.day());
        ASSERT_EQ(weekday_index(n), static_cast<int>(weekday{d}.c_encoding())) << n;
    }
}

TEST(DayNumber, WeekdayNamesAndAbbreviations) {
    const char* names[] = {"Dimanche", "Lundi   ", "Mardi   ", "Mercredi",
                           "Jeudi   ", "Vendredi", "Samedi  "};
    const char* abbrevs[] = {"Di", "Lu", "Ma", "Me", "Je", "Ve", "Sa"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(weekday_name(k), names[k]);
        EXPECT_EQ(weekday_abbrev(k), abbrevs[k]);
        // 107995 is a Saturday, index 6, so k days later the index is (6 + k) % 7; k = 1 wraps to
        // Sunday.
        EXPECT_EQ(weekday_abbrev(107995 + k), abbrevs[(6 + k) % 7]);
    }
    // Negative numbers come from no accepted date, but still name a weekday.
    EXPECT_EQ(weekday_index(-1), 6);
    EXPECT_EQ(weekday_abbrev(-7), "Di");
}

}  // namespace
}  // namespace qv

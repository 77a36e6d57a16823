/*
 * Checks the reading of typed dates and the arithmetic on them. Entry accepts days 1 to 31 in any
 * month, so actual_date carries such a stored day onto the real calendar, while the conversions to
 * and from day counts are compared with std::chrono.
 */
#include "dates/civil_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string_view>

namespace qv {

static void PrintTo(const CivilDate& d, std::ostream* os) {
    *os << d.day << "/" << d.month << "/" << d.year;
}

namespace {

// Day and month may have one or two digits before slashes, but the year needs four; the form with
// dashes needs its leading zeros.
TEST(CivilDate, ParsesBothTypedFormsAndRefusesTheRest) {
    struct Case {
        std::string_view text;
        std::optional<CivilDate> expected;
    };
    const Case cases[] = {
        {"4/11/1995", CivilDate{4, 11, 1995}},
        {"04/11/1995", CivilDate{4, 11, 1995}},
        {"1995-11-04", CivilDate{4, 11, 1995}},
        {"31/2/2000", CivilDate{31, 2, 2000}},  // a day past the month's end, as entry allows
        {"4/11/95", std::nullopt},
        {"4/11/19950", std::nullopt},
        {"004/11/1995", std::nullopt},
        {"0/1/2000", std::nullopt},
        {"32/1/2000", std::nullopt},
        {"1/13/2000", std::nullopt},
        {"-1/1/2000", std::nullopt},
        {"+1/1/2000", std::nullopt},
        {" 4/11/1995", std::nullopt},
        {"4/11/1995 ", std::nullopt},
        {"4/11", std::nullopt},
        {"1995-11-4", std::nullopt},
        {"1995-13-04", std::nullopt},
        {"1995/11/04", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_date(c.text), c.expected) << "\"" << c.text << "\"";
}

// Days run on from the month given, either way: 62/1/2001 passes 31 days of January and 28 of
// February to reach 3/3, and 0/3/1995 is the day before 1 March.
TEST(CivilDate, ActualDateRunsStoredDaysOntoTheGregorianCalendar) {
    struct Case {
        int day, month, year;
        CivilDate expected;
    };
    const Case cases[] = {
        {4, 11, 1995, {4, 11, 1995}},  {31, 4, 1995, {1, 5, 1995}},  {0, 3, 1995, {28, 2, 1995}},
        {29, 2, 1900, {1, 3, 1900}},   {29, 2, 2000, {29, 2, 2000}}, {31, 2, 2000, {2, 3, 2000}},
        {32, 12, 1999, {1, 1, 2000}},  {0, 1, 2000, {31, 12, 1999}}, {62, 1, 2001, {3, 3, 2001}},
        {-30, 3, 1995, {29, 1, 1995}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(actual_date(c.day, c.month, c.year), c.expected)
            << c.day << "/" << c.month << "/" << c.year;
    }
    EXPECT_EQ(next_day({31, 12, 2099}), (CivilDate{1, 1, 2100}));
}

TEST(CivilDate, DayCountsAgreeWithTheStandardCalendar) {
    using namespace std::chrono;
    // The span takes in 1900 and 2100, which are not leap years, and 2000, which is.
    for (sys_days d = year{1899} / January / 1; d <= sys_days{year{2101} / December / 31};
         d += days{1}) {
        const year_month_day ymd{d};
        const CivilDate date{static_cast<int>(unsigned{ymd.day()}),
                             static_cast<int>(unsigned{ymd.month()}), static_cast<int>(ymd.year())};
        const std::int64_t n = d.time_since_epoch().count();
        // ASSERT stops at the first wrong day, where EXPECT would report each one after it.
        ASSERT_EQ(civil_days(date), n);
        ASSERT_EQ(civil_from_days(n), date);
        ASSERT_EQ(civil_weekday(n), static_cast<int>(weekday{d}.c_encoding()));
        ASSERT_TRUE(is_real_date(date));
    }
    EXPECT_FALSE(is_real_date({29, 2, 1900}));
    EXPECT_FALSE(is_real_date({31, 4, 1995}));
    // 31 + 28 + 1 = 60, as February 1900 has no 29th.
    EXPECT_EQ(day_of_year({1, 3, 1900}), 60);
    EXPECT_EQ(day_of_year({31, 12, 2000}), 366);
}

// This count has another origin than civil_days, which gives 9438 for 4/11/1995, and it has a
// number even for 29/2/1900, which is no real date.
TEST(CivilDate, DayNumberIsTheDiarysOwn) {
    EXPECT_EQ(compute_day_number(CivilDate{4, 11, 1995}), 107995);
    EXPECT_EQ(compute_day_number(CivilDate{29, 2, 1900}), 73048);
}

}  // namespace
}  // namespace qv

/*
 * Checks the dates, texts and day numbers that the feast functions write into an EventRecord,
 * using a second Easter algorithm, a table of fixed dates and a sweep over 65536 years. The later
 * tests cover the two neighbouring paths: the yearly renewal, which leaves day and month alone,
 * and the recognition of a typed feast name. Records are mostly compared whole, so a setter that
 * touched or forgot another field would fail too.
 */
#include "dates/feasts.h"

#include <gtest/gtest.h>

#include "dates/day_number.h"
#include "text/cp437.h"

namespace qv {
namespace {

// The anonymous Gregorian algorithm, independent of Gauss's rule.
std::pair<int, int> gregorian_easter(int y) {
    // Worked for 2024: a=10, b=20, c=24, d=5, e=0, then f=1, g=6, h=4, l=5 and m=0. The sum h + l
    // - 7m + 114 is 123, so month 123 / 31 = 3 and day 123 % 31 + 1 = 31: 31 March.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return {day, month};
}

TEST(Feasts, EasterFrom1900To2099MatchesTheGregorianComputation) {
    for (int y = 1900; y <= 2099; ++y) {
        EventRecord r;
        easter_date(r, y);
        EXPECT_EQ(std::make_pair(int(r.day), int(r.month)), gregorian_easter(y)) << y;
        EXPECT_EQ(r.year, y);
    }
}

// Day numbers count single days, so in each row of the table Ascension is Easter + 39 and
// Pentecost Easter + 49: for 2000, 109627, 109666 and 109676.
struct FeastDate {
    int day, month;
    std::int32_t day_number;
};

TEST(Feasts, WorkedValues) {
    const struct {
        int year;
        FeastDate easter, ascension, pentecost;
    } cases[] = {
        {1954, {18, 4, 92820}, {27, 5, 92859}, {6, 6, 92869}},
        {1981, {19, 4, 102683}, {28, 5, 102722}, {7, 6, 102732}},
        {1995, {16, 4, 107793}, {25, 5, 107832}, {4, 6, 107842}},
        {2000, {23, 4, 109627}, {1, 6, 109666}, {11, 6, 109676}},
        {2008, {23, 3, 112518}, {1, 5, 112557}, {11, 5, 112567}},
        {2024, {31, 3, 118370}, {9, 5, 118409}, {19, 5, 118419}},
        {2038, {25, 4, 123508}, {3, 6, 123547}, {13, 6, 123557}},
    };
    using Setter = void (*)(EventRecord&, int);
    for (const auto& c : cases) {
        const struct {
            Setter set;
            FeastDate expected;
            // 39 days after a Sunday is a Thursday (39 % 7 = 4), and 49 days after is a Sunday
            // again.
            const char* weekday;
            const char* text;
        } feasts[] = {
            {set_easter, c.easter, "Di", "* Jour de P\x83ques"},
            {set_ascension, c.ascension, "Je", "* Jour de l'Ascension"},
            {set_pentecost, c.pentecost, "Di", "* Jour de la Pentec\x93te"},
        };
        for (const auto& f : feasts) {
            // The record starts with a typed word, a zero date and no day number, so each of these
            // must be overwritten; the leading 42 must survive.
            EventRecord r{42, 0, 0, 0, "PAQUES", "", EMPTY_DAY_NUMBER};
            f.set(r, c.year);
            const EventRecord expected{42,
                                       static_cast<std::int16_t>(f.expected.day),
                                       static_cast<std::int16_t>(f.expected.month),
                                       static_cast<std::int16_t>(c.year),
                                       f.text,
                                       f.weekday,
                                       static_cast<double>(f.expected.day_number)};
            EXPECT_EQ(r, expected) << c.year << " " << f.text;
        }
    }
    // One byte per accented letter in code page 437; the Easter text would be 17 bytes in UTF-8.
    EXPECT_EQ(easter_text().size(), 16u);
    EXPECT_EQ(ascension_text().size(), 21u);
    EXPECT_EQ(pentecost_text().size(), 22u);
}

TEST(Feasts, AnyYearGivesADateThatExists) {
    // The range of a 16-bit year. ASSERT stops at the first bad year instead of reporting
    // thousands.
    for (int y = -32768; y <= 32767; ++y) {
        EventRecord easter, pentecost;
        easter_date(easter, y);
        set_pentecost(pentecost, y);
        ASSERT_TRUE(easter.month == 3 || easter.month == 4) << y;
        ASSERT_TRUE(easter.day >= 1 && easter.day <= 31) << y;
        ASSERT_TRUE(pentecost.month == 5 || pentecost.month == 6) << y;
        ASSERT_TRUE(pentecost.day >= 1 && pentecost.day <= 31) << y;
    }
}

TEST(Feasts, PermanentEventTakesTheCurrentYearAndKeepsDayAndMonth) {
    EventRecord r{7, 29, 2, 1996, "* Anniversaire", "Je", 108112};
    renew_permanent(r, 1997);
    // 1997 has no 29 February: the record keeps 29/2, but its day number is that of 1 March, 366
    // days later, and the weekday moves by 366 % 7 = 2, from Je to Sa.
    EXPECT_EQ(r, (EventRecord{7, 29, 2, 1997, "* Anniversaire", "Sa", 108478}));
    EXPECT_EQ(compute_day_number(1, 3, 1997), 108478);

    // A feast given only the yearly renewal keeps last year's day and month.
    EventRecord feast;
    set_easter(feast, 1995);
    renew_permanent(feast, 1996);
    // Easter 1996 fell on 7 April, so 16 April shows that nothing was recomputed.
    EXPECT_EQ(feast.day, 16);
    EXPECT_EQ(feast.month, 4);
    EXPECT_EQ(feast.year, 1996);
    EXPECT_EQ(feast.text, easter_text());
}

TEST(Feasts, OnlyTheThreeBareWordsTypedInAnyCaseNameAFeast) {
    const struct {
        const char* typed;
        const std::string* feast;  // null: an ordinary text, left alone
    } cases[] = {
        {"PAQUES", &easter_text()},
        {"Paques", &easter_text()},
        {"ascension", &ascension_text()},
        {"pEnTeCoTe", &pentecost_text()},
        {"PAQUES ", nullptr},
        {" PAQUES", nullptr},
        {"Pâques", nullptr},
        {"PAQUES2", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        EventRecord rec;
        rec.text = to_cp437(c.typed);
        EXPECT_EQ(set_named_feast(rec, 2024), c.feast != nullptr) << c.typed;
        // A refused text must leave the record as it was, year 0 included.
        if (!c.feast) {
            EXPECT_EQ(rec.text, to_cp437(c.typed));
            EXPECT_EQ(rec.year, 0);
            continue;
        }
        EXPECT_EQ(rec.text, *c.feast);
        EXPECT_EQ(rec.year, 2024);
        EXPECT_EQ(rec.day_number, compute_day_number(rec.day, rec.month, 2024));
    }
}

}  // namespace
}  // namespace qv

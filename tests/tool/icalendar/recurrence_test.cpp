/*
 * Checks how a calendar series is reduced to what a diary can hold. A rule is parsed first; it
 * then goes either into a series with its start, added and excluded days, from which one date to
 * show is worked out, or to the test for a plain anniversary. Rules that cannot be read yield
 * nothing, so each test checks the parse before using its result. The search for a date spends a
 * budget passed by reference, which bounds the work on rules that never produce a day.
 */
#include "tool/icalendar/recurrence.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

// Lets the cases be written as dates while a series gets day numbers in ascending order, whatever
// order the case lists them in.
std::vector<std::int64_t> days_of(const std::vector<CivilDate>& dates) {
    std::vector<std::int64_t> out;
    for (const CivilDate& d : dates) out.push_back(civil_days(d));
    std::sort(out.begin(), out.end());
    return out;
}

// The date the diary shows of a series: the next one from today, else the
// last; and the one before today, where an earlier reading put it.
TEST(RecurrenceTest, ShownDateIsTheNextFromTodayOrTheLast) {
    using Date = std::optional<CivilDate>;
    const CivilDate today{1, 3, 2026};  // a Sunday
    // An empty start stands for occurrences that came without their series. An empty shown means
    // that nothing is left to show, as when COUNT=1 and that one day is excluded. An empty
    // previous means no occurrence falls before today; when the series is over, shown and previous
    // are the same date.
    const struct {
        const char* rule;  // "" for none
        Date start;
        std::vector<CivilDate> added, excluded;
        Date shown, previous;
    } cases[] = {
        {"FREQ=DAILY",
         CivilDate{31, 12, 2026},
         {},
         {{31, 12, 2026}, {1, 1, 2027}},
         CivilDate{2, 1, 2027},
         {}},
        {"FREQ=WEEKLY",
         CivilDate{4, 1, 2021},
         {},
         {},
         CivilDate{2, 3, 2026},
         CivilDate{23, 2, 2026}},
        {"FREQ=WEEKLY;INTERVAL=2",
         CivilDate{2, 3, 2026},
         {},
         {{2, 3, 2026}},
         CivilDate{16, 3, 2026},
         {}},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;WKST=SU",
         CivilDate{1, 3, 2026},
         {},
         {{1, 3, 2026}, {2, 3, 2026}, {6, 3, 2026}},
         CivilDate{16, 3, 2026},
         {}},
        {"FREQ=MONTHLY;BYDAY=-1FR",
         CivilDate{27, 2, 2026},
         {},
         {},
         CivilDate{27, 3, 2026},
         CivilDate{27, 2, 2026}},
        {"FREQ=MONTHLY;BYMONTHDAY=-1",
         CivilDate{28, 2, 2026},
         {},
         {{28, 2, 2026}},
         CivilDate{31, 3, 2026},
         {}},
        {"FREQ=YEARLY;BYMONTH=11;BYDAY=4TH",
         CivilDate{26, 11, 2020},
         {},
         {},
         CivilDate{26, 11, 2026},
         CivilDate{27, 11, 2025}},
        {"FREQ=YEARLY;BYYEARDAY=60",
         CivilDate{1, 3, 2027},
         {},
         {{1, 3, 2027}},
         CivilDate{29, 2, 2028},
         {}},
        {"FREQ=YEARLY",
         CivilDate{29, 2, 2024},
         {},
         {},
         CivilDate{29, 2, 2028},
         CivilDate{29, 2, 2024}},
        // A phone's end on the diary's own anniversary, and ends in the past.
        {"FREQ=YEARLY;UNTIL=20301231",
         CivilDate{12, 6, 1990},
         {},
         {},
         CivilDate{12, 6, 2026},
         CivilDate{12, 6, 2025}},
        {"FREQ=YEARLY;UNTIL=20200704",
         CivilDate{4, 7, 2010},
         {},
         {},
         CivilDate{4, 7, 2020},
         CivilDate{4, 7, 2020}},
        {"FREQ=YEARLY;COUNT=3",
         CivilDate{5, 1, 2025},
         {},
         {},
         CivilDate{5, 1, 2027},
         CivilDate{5, 1, 2026}},
        {"FREQ=WEEKLY;COUNT=3",
         CivilDate{5, 1, 2026},
         {},
         {{19, 1, 2026}},
         CivilDate{12, 1, 2026},
         CivilDate{12, 1, 2026}},
        {"FREQ=YEARLY;COUNT=1", CivilDate{5, 1, 2026}, {}, {{5, 1, 2026}}, {}, {}},
        {"FREQ=WEEKLY;UNTIL=20260310",
         CivilDate{2, 3, 2026},
         {},
         {{2, 3, 2026}, {9, 3, 2026}},
         {},
         {}},
        // Outlook's "last weekday of the month" and "first Monday", and times
        // of the day, which change no date.
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
         CivilDate{30, 1, 2026},
         {},
         {},
         CivilDate{31, 3, 2026},
         CivilDate{27, 2, 2026}},
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1;COUNT=3",
         CivilDate{5, 1, 2026},
         {},
         {},
         CivilDate{2, 3, 2026},
         CivilDate{2, 2, 2026}},
        {"FREQ=YEARLY;BYMONTH=3;BYDAY=SU;BYSETPOS=-1",
         CivilDate{29, 3, 2020},
         {},
         {},
         CivilDate{29, 3, 2026},
         CivilDate{30, 3, 2025}},
        {"FREQ=DAILY;BYHOUR=9,17",
         CivilDate{27, 2, 2026},
         {},
         {},
         CivilDate{1, 3, 2026},
         CivilDate{28, 2, 2026}},
        // A rule not followed day by day: its start only, with what is added.
        {"FREQ=HOURLY", CivilDate{2, 3, 2026}, {}, {}, CivilDate{2, 3, 2026}, {}},
        {"FREQ=HOURLY", CivilDate{2, 3, 2026}, {}, {{2, 3, 2026}}, {}, {}},
        // RDATE, and an occurrence moved: the first one moved to the next day.
        {"",
         CivilDate{1, 2, 2026},
         {{5, 4, 2026}, {9, 9, 2026}},
         {},
         CivilDate{5, 4, 2026},
         CivilDate{1, 2, 2026}},
        {"FREQ=WEEKLY",
         CivilDate{2, 3, 2026},
         {{3, 3, 2026}},
         {{2, 3, 2026}},
         CivilDate{3, 3, 2026},
         {}},
        // Occurrences without their series.
        {"", {}, {{20, 3, 2026}}, {}, CivilDate{20, 3, 2026}, {}},
        {"",
         {},
         {{20, 1, 2026}, {20, 2, 2026}},
         {},
         CivilDate{20, 2, 2026},
         CivilDate{20, 2, 2026}},
    };
    // WKST decides which weeks an interval skips. With INTERVAL=2, BYDAY=MO,FR and WKST=SU from
    // Sunday 1 March 2026, the first week runs from the 1st to the 7th and the next one used
    // starts on the 15th, which gives Monday the 16th. Weeks starting on Monday would give the
    // 9th. A yearly rule from 29 February skips the years without that day: after 2024 comes 2028.
    for (const auto& c : cases) {
        Series s;
        s.start = c.start;
        // An empty rule leaves s.rule unset, so that only the start and the added days count; it
        // must not reach parse_rrule, which rejects an empty string.
        if (*c.rule) {
            s.rule = parse_rrule(c.rule);
            ASSERT_TRUE(s.rule) << c.rule;
        }
        s.added = days_of(c.added);
        s.excluded = days_of(c.excluded);
        // A fresh budget for each case, since shown_date draws on it and one case must not starve
        // the next.
        long budget = kRecurrenceBudget;
        Date previous;
        // An excluded day still uses up its place in COUNT. Weekly with COUNT=3 from 5 January
        // gives the 5th, 12th and 19th; with the 19th excluded, no later day replaces it, and as
        // all are before 1 March the 12th is shown.
        EXPECT_EQ(shown_date(s, today, budget, previous), c.shown) << c.rule;
        // Filled in by the call above, so it can only be checked after it.
        EXPECT_EQ(previous, c.previous) << c.rule;
    }
}

// 30 February never comes, so no occurrence ever ends the search; only the budget does. The result
// is then empty and the budget below zero, which tells this case from a series that simply has
// nothing to show.
TEST(RecurrenceTest, AHostileRuleRunsOutOfItsBudget) {
    Series s;
    s.start = CivilDate{1, 1, 1900};
    s.rule = parse_rrule("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30");
    long budget = 1000;
    std::optional<CivilDate> previous;
    EXPECT_FALSE(shown_date(s, {1, 3, 2026}, budget, previous));
    EXPECT_LT(budget, 0);
}

// An anniversary must fall on the same day and month every year without end, so an interval, a
// count, an end date or a weekday rules it out. Parts that merely repeat the start, such as
// BYMONTH=6 for a day in June, do no harm.
TEST(RecurrenceTest, OnlyUnboundedYearlyRulesOnAFixedDayAreAnniversaries) {
    using DayMonth = std::optional<std::pair<int, int>>;
    // A day of the year can be written as a day of February that runs on past the month's end. Day
    // 62 is 31 + 31, hence 31/02: 2 March in a leap year, 3 March otherwise. Day 100 would need a
    // 69 February, so it has no such form.
    const struct {
        const char* rule;
        CivilDate start;
        DayMonth anniversary;
    } cases[] = {
        {"FREQ=YEARLY", {12, 6, 1980}, DayMonth{{12, 6}}},
        {"FREQ=YEARLY;INTERVAL=1;BYMONTH=6;BYMONTHDAY=12", {12, 6, 1980}, DayMonth{{12, 6}}},
        {"freq=yearly;wkst=mo", {12, 6, 1980}, DayMonth{{12, 6}}},
        {"FREQ=YEARLY;BYYEARDAY=60", {29, 2, 2000}, DayMonth{{29, 2}}},
        {"FREQ=YEARLY;BYYEARDAY=62", {2, 3, 2000}, DayMonth{{31, 2}}},
        {"FREQ=YEARLY;BYYEARDAY=100", {9, 4, 2000}, std::nullopt},
        {"FREQ=YEARLY;BYMONTH=7", {12, 6, 1980}, std::nullopt},
        {"FREQ=YEARLY;BYMONTH=5;BYDAY=-1SU", {31, 5, 2026}, std::nullopt},
        {"FREQ=YEARLY;INTERVAL=2", {12, 6, 1980}, std::nullopt},
        {"FREQ=YEARLY;UNTIL=20200612", {12, 6, 1980}, std::nullopt},
        {"FREQ=YEARLY;COUNT=50", {12, 6, 1980}, std::nullopt},
        {"FREQ=YEARLY;BYSETPOS=1", {12, 6, 1980}, std::nullopt},
        {"FREQ=MONTHLY", {12, 6, 1980}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto rule = parse_rrule(c.rule);
        ASSERT_TRUE(rule) << c.rule;
        EXPECT_EQ(plain_yearly(*rule, c.start), c.anniversary) << c.rule;
    }
    // No frequency, a count that is not a number and an unknown weekday each make the whole rule
    // unreadable, rather than being skipped.
    for (const char* unreadable : {"", "INTERVAL=2", "FREQ=YEARLY;COUNT=x", "FREQ=YEARLY;BYDAY=XX"})
        EXPECT_FALSE(parse_rrule(unreadable)) << unreadable;
}

}  // namespace
}  // namespace qv

/*
 * Checks which date is shown for a repeating event and which repeating events amount to plain
 * anniversaries. A Series joins a start, a parsed rule, and added and excluded days; shown_date
 * searches it around a given today, drawing on a budget that bounds the work. plain_yearly reduces
 * a rule and its start to a day and month when nothing in the rule limits or shifts it.
 */
#include "icalendar/recurrence.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

// Gives the day numbers that Series holds for added and excluded dates, in ascending order however
// a case lists them.
std::vector<std::int64_t> days_of(const std::vector<CalendarDate>& dates) {
    std::vector<std::int64_t> out;
    for (const CalendarDate& d : dates) out.push_back(days_from_date(d));
    std::sort(out.begin(), out.end());
    return out;
}

// The date the diary shows of a series: the next one from today, else the
// last; and the one before today, where an earlier reading put it.
TEST(RecurrenceTest, ShownDateIsTheNextFromTodayOrTheLast) {
    using Date = std::optional<CalendarDate>;
    // Fixed, so that the expected dates do not depend on the day the tests run. An occurrence on
    // today itself counts as the next one, not as previous: the BYHOUR case shows 1 March, with 28
    // February before it.
    const CalendarDate today{1, 3, 2026};  // a Sunday
    // With WKST=SU the week of the start runs from 1 to 7 March, the next active one from 15 to
    // 21, hence Monday the 16th; weeks from Monday would give the 9th. Day 60 of the year is 1
    // March in 2027 but 29 February in 2028. A yearly 29 February skips the years that lack it,
    // from 2024 to 2028.
    const struct {
        const char* rule;  // "" for none
        Date start;
        // Excluded dates still use up COUNT: three weekly occurrences from 5 January are the 5th,
        // 12th and 19th, and with the 19th excluded the last is the 12th, not a 26th brought in to
        // replace it.
        std::vector<CalendarDate> added, excluded;
        // Both are the same date once the series is over, since the last occurrence also lies
        // before today. Both are empty when exclusions leave nothing.
        Date shown, previous;
    } cases[] = {
        {"FREQ=DAILY",
         CalendarDate{31, 12, 2026},
         {},
         {{31, 12, 2026}, {1, 1, 2027}},
         CalendarDate{2, 1, 2027},
         {}},
        {"FREQ=WEEKLY",
         CalendarDate{4, 1, 2021},
         {},
         {},
         CalendarDate{2, 3, 2026},
         CalendarDate{23, 2, 2026}},
        {"FREQ=WEEKLY;INTERVAL=2",
         CalendarDate{2, 3, 2026},
         {},
         {{2, 3, 2026}},
         CalendarDate{16, 3, 2026},
         {}},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;WKST=SU",
         CalendarDate{1, 3, 2026},
         {},
         {{1, 3, 2026}, {2, 3, 2026}, {6, 3, 2026}},
         CalendarDate{16, 3, 2026},
         {}},
        {"FREQ=MONTHLY;BYDAY=-1FR",
         CalendarDate{27, 2, 2026},
         {},
         {},
         CalendarDate{27, 3, 2026},
         CalendarDate{27, 2, 2026}},
        {"FREQ=MONTHLY;BYMONTHDAY=-1",
         CalendarDate{28, 2, 2026},
         {},
         {{28, 2, 2026}},
         CalendarDate{31, 3, 2026},
         {}},
        {"FREQ=YEARLY;BYMONTH=11;BYDAY=4TH",
         CalendarDate{26, 11, 2020},
         {},
         {},
         CalendarDate{26, 11, 2026},
         CalendarDate{27, 11, 2025}},
        {"FREQ=YEARLY;BYYEARDAY=60",
         CalendarDate{1, 3, 2027},
         {},
         {{1, 3, 2027}},
         CalendarDate{29, 2, 2028},
         {}},
        {"FREQ=YEARLY",
         CalendarDate{29, 2, 2024},
         {},
         {},
         CalendarDate{29, 2, 2028},
         CalendarDate{29, 2, 2024}},
        // A phone's end on the diary's own anniversary, and ends in the past.
        {"FREQ=YEARLY;UNTIL=20301231",
         CalendarDate{12, 6, 1990},
         {},
         {},
         CalendarDate{12, 6, 2026},
         CalendarDate{12, 6, 2025}},
        {"FREQ=YEARLY;UNTIL=20200704",
         CalendarDate{4, 7, 2010},
         {},
         {},
         CalendarDate{4, 7, 2020},
         CalendarDate{4, 7, 2020}},
        {"FREQ=YEARLY;COUNT=3",
         CalendarDate{5, 1, 2025},
         {},
         {},
         CalendarDate{5, 1, 2027},
         CalendarDate{5, 1, 2026}},
        {"FREQ=WEEKLY;COUNT=3",
         CalendarDate{5, 1, 2026},
         {},
         {{19, 1, 2026}},
         CalendarDate{12, 1, 2026},
         CalendarDate{12, 1, 2026}},
        {"FREQ=YEARLY;COUNT=1", CalendarDate{5, 1, 2026}, {}, {{5, 1, 2026}}, {}, {}},
        {"FREQ=WEEKLY;UNTIL=20260310",
         CalendarDate{2, 3, 2026},
         {},
         {{2, 3, 2026}, {9, 3, 2026}},
         {},
         {}},
        // Outlook's "last weekday of the month" and "first Monday", and times
        // of the day, which change no date.
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
         CalendarDate{30, 1, 2026},
         {},
         {},
         CalendarDate{31, 3, 2026},
         CalendarDate{27, 2, 2026}},
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1;COUNT=3",
         CalendarDate{5, 1, 2026},
         {},
         {},
         CalendarDate{2, 3, 2026},
         CalendarDate{2, 2, 2026}},
        {"FREQ=YEARLY;BYMONTH=3;BYDAY=SU;BYSETPOS=-1",
         CalendarDate{29, 3, 2020},
         {},
         {},
         CalendarDate{29, 3, 2026},
         CalendarDate{30, 3, 2025}},
        {"FREQ=DAILY;BYHOUR=9,17",
         CalendarDate{27, 2, 2026},
         {},
         {},
         CalendarDate{1, 3, 2026},
         CalendarDate{28, 2, 2026}},
        // A rule not followed day by day: its start only, with what is added.
        {"FREQ=HOURLY", CalendarDate{2, 3, 2026}, {}, {}, CalendarDate{2, 3, 2026}, {}},
        {"FREQ=HOURLY", CalendarDate{2, 3, 2026}, {}, {{2, 3, 2026}}, {}, {}},
        // RDATE, and an occurrence moved: the first one moved to the next day.
        {"",
         CalendarDate{1, 2, 2026},
         {{5, 4, 2026}, {9, 9, 2026}},
         {},
         CalendarDate{5, 4, 2026},
         CalendarDate{1, 2, 2026}},
        {"FREQ=WEEKLY",
         CalendarDate{2, 3, 2026},
         {{3, 3, 2026}},
         {{2, 3, 2026}},
         CalendarDate{3, 3, 2026},
         {}},
        // Occurrences without their series.
        {"", {}, {{20, 3, 2026}}, {}, CalendarDate{20, 3, 2026}, {}},
        {"",
         {},
         {{20, 1, 2026}, {20, 2, 2026}},
         {},
         CalendarDate{20, 2, 2026},
         CalendarDate{20, 2, 2026}},
    };
    for (const auto& c : cases) {
        Series s;
        s.start = c.start;
        // An empty text would not parse, so a case without a rule leaves s.rule unset; the start
        // and the added dates are then the whole series.
        if (*c.rule) {
            s.rule = parse_rrule(c.rule);
            ASSERT_TRUE(s.rule) << c.rule;
        }
        s.added = days_of(c.added);
        s.excluded = days_of(c.excluded);
        // Taken by reference and used up by the search, so each case starts from a full one.
        long budget = kRecurrenceBudget;
        Date previous;
        // The call also fills previous, which is why that is compared only afterwards.
        EXPECT_EQ(shown_date(s, today, budget, previous), c.shown) << c.rule;
        EXPECT_EQ(previous, c.previous) << c.rule;
    }
}

TEST(RecurrenceTest, AHostileRuleRunsOutOfItsBudget) {
    Series s;
    s.start = CalendarDate{1, 1, 1900};
    // February has no 30th, so the rule matches nothing and the search from 1900 would have no
    // natural end.
    s.rule = parse_rrule("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30");
    long budget = 1000;
    std::optional<CalendarDate> previous;
    EXPECT_FALSE(shown_date(s, {1, 3, 2026}, budget, previous));
    // A budget below zero tells a search given up from a series that has no date to show.
    EXPECT_LT(budget, 0);
}

TEST(RecurrenceTest, OnlyUnboundedYearlyRulesOnAFixedDayAreAnniversaries) {
    using DayMonth = std::optional<std::pair<int, int>>;
    // INTERVAL=1, WKST, and BYMONTH or BYMONTHDAY agreeing with the start change nothing, so the
    // rule stays an anniversary. UNTIL, COUNT, BYSETPOS, another interval or a month other than
    // the start's rules it out.
    const struct {
        const char* rule;
        CalendarDate start;
        // Day, then month. Year days just after February are counted on from 1 February: 60 - 31
        // gives the 29th, and 62 - 31 gives "31 February", which is 2 March in a leap year and 3
        // March in others. Day 100 is too far on for that and gives none.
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
    // FREQ is required, and one value that cannot be read refuses the whole rule instead of being
    // passed over.
    for (const char* unreadable : {"", "INTERVAL=2", "FREQ=YEARLY;COUNT=x", "FREQ=YEARLY;BYDAY=XX"})
        EXPECT_FALSE(parse_rrule(unreadable)) << unreadable;
}

}  // namespace
}  // namespace qv

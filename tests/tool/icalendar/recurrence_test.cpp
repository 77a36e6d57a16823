#include "tool/icalendar/recurrence.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// The first date of a rule whose start is cancelled: what a calendar shows first.
TEST(RecurrenceTest, FirstDateAfterACancelledStart) {
    const struct {
        const char* rule;
        CivilDate start;
        std::vector<CivilDate> cancelled;  // the start first
        std::optional<CivilDate> first;
    } cases[] = {
        {"FREQ=DAILY", {31, 12, 2026}, {{31, 12, 2026}, {1, 1, 2027}}, CivilDate{2, 1, 2027}},
        {"FREQ=WEEKLY;INTERVAL=2", {2, 3, 2026}, {{2, 3, 2026}}, CivilDate{16, 3, 2026}},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;WKST=SU",
         {1, 3, 2026},  // a Sunday, in the first week
         {{1, 3, 2026}, {2, 3, 2026}, {6, 3, 2026}},
         CivilDate{16, 3, 2026}},
        {"FREQ=MONTHLY;BYDAY=-1FR", {27, 2, 2026}, {{27, 2, 2026}}, CivilDate{27, 3, 2026}},
        {"FREQ=MONTHLY;BYMONTHDAY=-1", {28, 2, 2026}, {{28, 2, 2026}}, CivilDate{31, 3, 2026}},
        {"FREQ=YEARLY;BYMONTH=11;BYDAY=4TH",
         {26, 11, 2026},
         {{26, 11, 2026}},
         CivilDate{25, 11, 2027}},
        {"FREQ=YEARLY;BYYEARDAY=60", {1, 3, 2027}, {{1, 3, 2027}}, CivilDate{29, 2, 2028}},
        {"FREQ=YEARLY", {29, 2, 2024}, {{29, 2, 2024}}, CivilDate{29, 2, 2028}},
        {"FREQ=YEARLY;COUNT=1", {5, 1, 2026}, {{5, 1, 2026}}, std::nullopt},
        {"FREQ=WEEKLY;UNTIL=20260310", {2, 3, 2026}, {{2, 3, 2026}, {9, 3, 2026}}, std::nullopt},
        {"FREQ=HOURLY", {2, 3, 2026}, {{2, 3, 2026}}, std::nullopt},  // not followed by day
    };
    for (const auto& c : cases) {
        const auto rule = parse_rrule(c.rule);
        ASSERT_TRUE(rule) << c.rule;
        std::vector<std::int64_t> cancelled;
        for (const CivilDate& d : c.cancelled) cancelled.push_back(civil_days(d));
        std::sort(cancelled.begin(), cancelled.end());
        long budget = kRecurrenceBudget;
        EXPECT_EQ(first_occurrence(*rule, c.start, cancelled, budget), c.first) << c.rule;
    }
}

TEST(RecurrenceTest, OnlyUnboundedYearlyRulesOnAFixedDayAreAnniversaries) {
    using DayMonth = std::optional<std::pair<int, int>>;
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
    for (const char* unreadable : {"", "INTERVAL=2", "FREQ=YEARLY;COUNT=x", "FREQ=YEARLY;BYDAY=XX"})
        EXPECT_FALSE(parse_rrule(unreadable)) << unreadable;
}

}  // namespace
}  // namespace qv

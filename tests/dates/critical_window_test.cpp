/*
 * Checks how urgency_of sorts a day number against today: up to days_overdue before is overdue, up
 * to days_ahead after is coming, and anything further has no urgency.
 */
#include "dates/critical_window.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(CriticalWindow, BoundsAreInclusiveOnBothSides) {
    Settings s;
    s.days_ahead = 15;
    s.days_overdue = 7;
    const std::int32_t today = 107995;
    struct Case {
        int offset;
        // Empty means outside the window: with 7 days overdue, -7 still counts and -8 does not.
        std::optional<Urgency> expected;
    } cases[] = {{-8, std::nullopt},  {-7, Urgency::overdue}, {-1, Urgency::overdue},
                 {0, Urgency::today}, {1, Urgency::coming},   {15, Urgency::coming},
                 {16, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(urgency_of(today + c.offset, today, s), c.expected) << c.offset;

    s.days_ahead = s.days_overdue = 0;  // only the day itself
    EXPECT_EQ(urgency_of(today, today, s), Urgency::today);
    EXPECT_EQ(urgency_of(today - 1, today, s), std::nullopt);
    EXPECT_EQ(urgency_of(today + 1, today, s), std::nullopt);
}

}  // namespace
}  // namespace qv

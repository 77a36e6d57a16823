/*
 * Runs sort_by_day_number on small hand-made tables, then checks the new order by text or day
 * number and the slots by position. The sort covers the whole table, not just the first
 * event_count records, so unused records take part through their EMPTY_DAY_NUMBER. Its result
 * counts the exchanges made, 0 for a table already in order.
 */
#include "store/sort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "store/record_printer.h"

namespace qv {
namespace {

// The date stays 1/1/2000 whatever day_number says, since the sort goes by day_number alone; the
// text tells the records apart afterwards.
EventRecord event(const char* text, double day_number, int slot = 0) {
    return {static_cast<std::int16_t>(slot), 1, 1, 2000, text, "Sa", day_number};
}

std::vector<std::string> texts(const EventTable& t, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(t[i].text);
    return out;
}

// Checks the empty records too, up to MAX_EVENTS. A failing ASSERT leaves only this helper, and
// the calling test goes on.
void expect_renumbered(const EventTable& t) {
    for (int i = 1; i <= MAX_EVENTS; ++i) ASSERT_EQ(t[i].slot, i);
}

TEST(Sort, EqualDatesEndInTheOrderTheGapsGive) {
    EventTable t;
    t[1] = event("A", 110000, 1);
    t[2] = event("B", 110000, 2);
    t[3] = event("X", 110005, 3);
    t[4] = event("Y", 109000, 4);
    t.event_count = 4;
    EXPECT_EQ(sort_by_day_number(t), 2);  // A with Y at gap 3, then X with A at gap 1
    // A and B share 110000 yet end reversed: the exchange at gap 3 carries A past B, and equal
    // records are not exchanged back.
    EXPECT_EQ(texts(t, 4), (std::vector<std::string>{"Y", "B", "A", "X"}));
    expect_renumbered(t);
}

TEST(Sort, SortedTableOnlyRenumbers) {
    EventTable t;
    const double days[] = {-5, 0, 72989, 109514, 109514, 146038};
    for (int i = 1; i <= 6; ++i) t[i] = event(std::to_string(i).c_str(), days[i - 1], 900 + i);
    t[7].slot = -3;
    t.event_count = 6;
    const EventTable before = t;
    EXPECT_EQ(sort_by_day_number(t), 0);
    expect_renumbered(t);
    for (int i = 1; i <= MAX_EVENTS; ++i) {
        EventRecord expected = before[i];
        expected.slot = static_cast<std::int16_t>(i);
        ASSERT_EQ(t[i], expected);
    }

    EventTable empty;
    for (int i = 1; i <= MAX_EVENTS; ++i) empty[i].slot = 0;
    EXPECT_EQ(sort_by_day_number(empty), 0);
    expect_renumbered(empty);
}

TEST(Sort, NewEventTakesItsPlaceAndEmptiedRecordGoesBehindTheEvents) {
    EventTable t;
    for (int i = 1; i <= 4; ++i) t[i] = event(std::to_string(i).c_str(), 110000 + i, i);
    empty_record(t[2], 0);           // deleted
    t[5] = event("new", 100000, 5);  // added after the last event
    // Still 4, as one event went and one came, though the new one sits in slot 5, beyond the
    // count.
    t.event_count = 4;
    sort_by_day_number(t);
    EXPECT_EQ(texts(t, 4), (std::vector<std::string>{"new", "1", "3", "4"}));
    EXPECT_EQ(t[5].day_number, EMPTY_DAY_NUMBER);
    expect_renumbered(t);
}

TEST(Sort, ExtremeDayNumbersSortAndNaNEndsTheSort) {
    const double inf = std::numeric_limits<double>::infinity();
    EventTable t;
    const double days[] = {3, -inf, -1e30, 1, inf, 2};
    for (int i = 1; i <= 6; ++i) t[i] = event("x", days[i - 1], i);
    sort_by_day_number(t);
    // Infinity goes behind even the empty records, to the last slot, so place 6 holds the first
    // empty one.
    const double sorted[] = {-inf, -1e30, 1, 2, 3, EMPTY_DAY_NUMBER};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(t[i].day_number, sorted[i - 1]) << i;
    EXPECT_EQ(t[MAX_EVENTS].day_number, inf);

    // NaN is never smaller than anything: the passes still end.
    EventTable n;
    n[1] = event("x", std::nan(""), 1);
    n[500] = event("y", 5, 1);
    sort_by_day_number(n);
    expect_renumbered(n);
}

}  // namespace
}  // namespace qv

/*
 * Builds events and tables in memory and writes them through the program's own save, so tests
 * start from pairs in the real format.
 */
#include "support/events.h"

#include <gtest/gtest.h>

#include "dates/feasts.h"
#include "store/files.h"
#include "text/cp437.h"

namespace qv::test {

EventRecord event(int day, int month, int year, std::string_view text) {
    EventRecord rec;
    rec.day = static_cast<std::int16_t>(day);
    rec.month = static_cast<std::int16_t>(month);
    rec.year = static_cast<std::int16_t>(year);
    rec.text = to_cp437(text);
    // Comes after the date fields, which it needs filled in.
    stamp_date(rec);
    return rec;
}

void append_event(EventTable& table, const EventRecord& rec) {
    // Incrementing first makes the first event land in slot 1.
    const int n = ++table.event_count;
    table[n] = rec;
    table[n].slot = static_cast<std::int16_t>(n);
}

void write_pair(const std::string& folder, const std::vector<EventRecord>& events,
                const Settings& settings) {
    EventTable table;
    for (const EventRecord& e : events) append_event(table, e);
    ASSERT_EQ(write_files(folder, table, settings).status, SaveStatus::saved);
}

}  // namespace qv::test

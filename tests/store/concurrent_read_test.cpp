// A reader that changes nothing (the companion's agenda and export) reads
// while quovarin or an import saves: it must always see one whole pair.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "store/files.h"
#include "support/events.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

// Two pairs that cannot be mistaken for each other: their counts differ and
// every text says which pair it belongs to.
std::unique_ptr<EventTable> table_of(int count, const char* text) {
    auto table = std::make_unique<EventTable>();
    for (int i = 1; i <= MAX_EVENTS; ++i) empty_record((*table)[i], i);
    for (int i = 1; i <= count; ++i)
        test::append_event(*table, test::event(i % 28 + 1, 5, 2026, text));
    return table;
}

TEST(ConcurrentRead, ReadsDuringSavesAlwaysSeeAWholePair) {
    test::TempFolder folder;
    const auto small = table_of(10, "petit");
    const auto large = table_of(700, "grand");
    Settings settings;
    ASSERT_EQ(write_files(folder.path(), *small, settings).status, SaveStatus::saved);

    std::atomic<bool> stop{false};
    std::atomic<int> saves{0};
    std::thread saver([&] {
        for (int i = 0; !stop; ++i) {
            if (write_files(folder.path(), i % 2 ? *small : *large, settings).status !=
                SaveStatus::saved)
                return;
            ++saves;
        }
    });
    int reads = 0, mixed = 0, failed = 0;
    while (reads < 400 || saves < 20) {
        auto table = std::make_unique<EventTable>();
        Settings s;
        const LoadResult r = read_files_read_only(folder.path(), *table, s);
        ++reads;
        if (r.status != LoadStatus::loaded) {
            ++failed;
            continue;
        }
        const std::string want = table->event_count == 10 ? "petit" : "grand";
        bool whole = table->event_count == 10 || table->event_count == 700;
        for (int i = 1; i <= table->event_count && whole; ++i) whole = (*table)[i].text == want;
        if (!whole) ++mixed;
    }
    stop = true;
    saver.join();
    EXPECT_EQ(failed, 0) << "of " << reads << " reads during " << saves << " saves";
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads during " << saves << " saves";
}

}  // namespace
}  // namespace qv

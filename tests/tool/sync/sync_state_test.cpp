#include "tool/sync/sync_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "store/cp437.h"

namespace qv {
namespace {

TEST(SyncStateTest, EntriesComeBackAsWrittenWhateverTheirTextHolds) {
    SyncState state{"/home/léa/agenda vdir", {}};
    state.entries = {
        {"a.ics", 0x0123456789abcdefull,
         EventKey{EventKind::dated, 31, 12, 2099, "Tab\there 100% \x82t\xE9"}, 0},
        {"b.ics", 1, EventKey{EventKind::anniversary, 29, 2, 0, "* Anniversaire"}, 0},
        {"c.ics", 2, EventKey{EventKind::feast, 0, 0, 0, "* Jour de P\x83ques"}, 2026},
        {"d.ics", 3, std::nullopt, 0},
        {"e.ics", 4, EventKey{EventKind::dated, 1, 1, 1900, ""}, 0},
    };
    const std::string text = format_sync_state(state);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 5) << "one line per entry:\n" << text;
    // The kinds' letters are the file's: states written before must still read.
    for (const char* line : {"\tD\t31\t12\t2099\t", "\tA\t29\t2\t0\t", "\tF\t0\t0\t2026\t"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const auto back = parse_sync_state(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->vdir, state.vdir);
    EXPECT_EQ(back->entries, state.entries);
}

TEST(SyncStateTest, RefusesWhatThisProgramDidNotWrite) {
    const std::string head = "quovarin-outil sync 1\ndossier\t/v\n";
    const std::string good = "a.ics\t0000000000000001\tD\t1\t2\t2026\tx\n";
    ASSERT_TRUE(parse_sync_state(head + good));
    for (const std::string& bad : {
             std::string("quovarin-outil sync 2\ndossier\t/v\n"),
             head + "../a.ics\t0000000000000001\tD\t1\t2\t2026\tx\n",  // a path
             head + "sub/a.ics\t0000000000000001\tD\t1\t2\t2026\tx\n",
             head + ".ics\t0000000000000001\tD\t1\t2\t2026\tx\n",
             head + "a.txt\t0000000000000001\tD\t1\t2\t2026\tx\n",
             head + "a.ics\t01\tD\t1\t2\t2026\tx\n",
             head + "a.ics\t000000000000000g\tD\t1\t2\t2026\tx\n",
             head + "a.ics\t0000000000000001\tQ\t1\t2\t2026\tx\n",
             head + "a.ics\t0000000000000001\tD\tun\t2\t2026\tx\n",
             head + "a.ics\t0000000000000001\tD\t1\t2\t2026\tx%4\n",
             head + "a.ics\t0000000000000001\tD\t1\t2\t2026\n",
         }) {
        EXPECT_FALSE(parse_sync_state(bad)) << bad;
    }
}

TEST(SyncStateTest, OneStateNamePerVdir) {
    EXPECT_EQ(sync_state_name("/a/vdir"), sync_state_name("/a/vdir"));
    EXPECT_NE(sync_state_name("/a/vdir"), sync_state_name("/b/vdir"));
    EXPECT_TRUE(sync_state_name("/a/vdir").starts_with("quovarin.sync-"));
}

}  // namespace
}  // namespace qv

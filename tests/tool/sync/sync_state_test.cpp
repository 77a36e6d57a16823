/*
 * Writes a SyncState out with format_sync_state, reads it back with parse_sync_state and expects
 * equal entries, then gives the parser hand-written text. Two header lines, the form's number and
 * the folder, come before one tab-separated line per entry. Damage to a header rejects the whole
 * text, while damage to an entry line costs that line and adds one to unreadable_lines. The last
 * test covers the name under which a vdir's state is kept.
 */
#include "tool/sync/sync_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/cp437.h"

namespace qv {
namespace {

TEST(SyncStateTest, EntriesComeBackAsWrittenWhateverTheirNamesAndTextsHold) {
    SyncState state{"/home/léa/agenda vdir", {}};
    // The names and texts hold a tab, a newline, spaces, percent signs and bytes above 0x7F, all
    // of which must survive the trip. The feast's key has year 0, and the 2026 beside it is what
    // the file shows in the year column.
    state.entries = {
        {"a\tb.ics", 0x0123456789abcdefull,
         EventKey{EventKind::dated, 31, 12, 2099, "Tab\there 100% \x82t\xE9"}, 0, false,
         EventKey{EventKind::dated, 1, 1, 2100, "Tab\t2"}},
        {"b\nc.ics", 1, EventKey{EventKind::anniversary, 29, 2, 0, "* Anniversaire"}, 0, false, {}},
        {"c d%41\xC3\xA9.ics",
         2,
         EventKey{EventKind::feast, 0, 0, 0, "* Jour de P\x83ques"},
         2026,
         false,
         {}},
        {"d.ics", 3, std::nullopt, 0, false, {}},
        {"e.ics", 4, EventKey{EventKind::dated, 1, 1, 1900, ""}, 0, true, {}},
    };
    const std::string text = format_sync_state(state);
    // Two header lines and five entries: a newline left raw in "b\nc.ics" would make the count 8.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 5) << "one line per entry:\n" << text;
    // The check starts at the first newline because the first line has spaces of its own.
    for (const char c : text.substr(text.find('\n')))
        EXPECT_TRUE(c == '\n' || c == '\t' || (c > ' ' && c < 0x7F)) << text;
    // The kinds' letters are the file's: states written before must still read.
    for (const char* line : {"\tD\t31\t12\t2099\t", "\tA\t29\t2\t0\t", "\tF\t0\t0\t2026\t"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const StateText back = parse_sync_state(text);
    ASSERT_TRUE(back.recognised);
    EXPECT_EQ(back.unreadable_lines, 0);
    EXPECT_EQ(back.state.vdir, state.vdir);
    EXPECT_EQ(back.state.entries, state.entries);
}

TEST(SyncStateTest, ReadsTheFirstFormAsItWasWritten) {
    // Lines of form 1 stop at the text, here "x%20y" for "x y"; the last key then reads as empty.
    const StateText back = parse_sync_state(
        "quovarin-outil sync 1\ndossier\t/v\na.ics\t0000000000000001\tD\t1\t2\t2026\tx%20y\n");
    ASSERT_TRUE(back.recognised);
    ASSERT_EQ(back.state.entries.size(), 1u);
    EXPECT_EQ(back.state.entries[0],
              (SyncEntry{"a.ics", 1, EventKey{EventKind::dated, 1, 2, 2026, "x y"}, 0, false, {}}));
}

// A line that cannot be read, or a file spoken of twice, is left out and
// counted; the others are kept. Only names this program may open are read.
TEST(SyncStateTest, LeavesOutWhatItCannotReadAndKeepsTheRest) {
    const std::string head = "quovarin-outil sync 2\ndossier\t/v\n";
    const std::string good = "a.ics\t0000000000000001\tD\t1\t2\t2026\tx\t=\n";
    const StateText kept = parse_sync_state(head + good);
    ASSERT_TRUE(kept.recognised);
    EXPECT_EQ(kept.state.entries.size(), 1u);
    // Form 2 requires the column after the text, so a line ending at "x" is refused here though
    // form 1 takes it.
    for (const std::string& bad : {
             std::string("../a.ics\t0000000000000001\tD\t1\t2\t2026\tx\t=\n"),  // a path
             std::string("sub%2Fa.ics\t0000000000000001\tD\t1\t2\t2026\tx\t=\n"),
             std::string(".ics\t0000000000000001\tD\t1\t2\t2026\tx\t=\n"),
             std::string("b.txt\t0000000000000001\tD\t1\t2\t2026\tx\t=\n"),
             std::string("b.ics\t01\tD\t1\t2\t2026\tx\t=\n"),
             std::string("b.ics\t000000000000000g\tD\t1\t2\t2026\tx\t=\n"),
             std::string("b.ics\t0000000000000001\tQ\t1\t2\t2026\tx\t=\n"),
             std::string("b.ics\t0000000000000001\tD\tun\t2\t2026\tx\t=\n"),
             std::string("b.ics\t0000000000000001\tD\t1\t2\t2026\tx%4\t=\n"),
             std::string("b.ics\t0000000000000001\tD\t1\t2\t2026\tx\n"),
             std::string("b.ics\t0000000000000001\tD\t1\t2\t2026\tx\t?\n"),
             std::string("b%.ics\t0000000000000001\tD\t1\t2\t2026\tx\t=\n"),
             good,  // a.ics again
         }) {
        // The good line comes first, so the repeated a.ics is the one refused and the earlier
        // entry stands.
        std::string text = head;
        text += good;
        text += bad;
        const StateText read = parse_sync_state(text);
        EXPECT_TRUE(read.recognised) << bad;
        EXPECT_EQ(read.unreadable_lines, 1) << bad;
        EXPECT_EQ(read.state.entries, kept.state.entries) << bad;
    }
    // An unknown form, a missing folder line and no header at all: the good entry that follows
    // must not be taken.
    for (const std::string& other : {std::string("quovarin-outil sync 3\ndossier\t/v\n"),
                                     std::string("quovarin-outil sync 2\n"), std::string()}) {
        const StateText read = parse_sync_state(other + good);
        EXPECT_FALSE(read.recognised) << other;
        EXPECT_TRUE(read.state.entries.empty()) << other;
    }
}

TEST(SyncStateTest, OneStateNamePerVdir) {
    EXPECT_EQ(sync_state_name("/a/vdir"), sync_state_name("/a/vdir"));
    EXPECT_NE(sync_state_name("/a/vdir"), sync_state_name("/b/vdir"));
    EXPECT_TRUE(sync_state_name("/a/vdir").starts_with("quovarin.sync-"));
}

}  // namespace
}  // namespace qv

// The rescue of a table its folder refuses: which folder takes it, and that
// the pair written there loads as the same table.
#include "store/rescue_pair.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/events.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using test::TempFolder;

using test::ScopedEnv;

// append_event numbers the slots 1 and 2. The accented texts make the comparison cover the
// conversion to code page 437 as well as the dates and settings.
struct Diary {
    EventTable table;
    Settings settings{20, 3, 600};
    Diary() {
        test::append_event(table, test::event(24, 12, 2026, "Réveillon"));
        test::append_event(table, test::event(5, 1, 2027, "Réunion"));
    }
};

// Goes through the slots up to MAX_EVENTS, not just up to event_count, so stray content in an
// unused slot fails too. The ASSERT on the status keeps a table that did not load from being
// compared.
void expect_loads_as(const std::string& folder, const Diary& d) {
    EventTable table;
    Settings settings;
    ASSERT_EQ(read_files(folder, table, settings).status, LoadStatus::loaded) << folder;
    EXPECT_EQ(settings, d.settings);
    ASSERT_EQ(table.event_count, d.table.event_count);
    for (int i = 1; i <= MAX_EVENTS; ++i) EXPECT_EQ(table[i], d.table[i]) << i;
}

// The bases come in order of preference, with the one under TMPDIR last. For "relative/state" and
// "/h" the expected list is /h/.local/state/quovarines, then the folder in /var/tmp; with both
// variables null, the latter stands alone.
TEST(RescuePair, BasesFollowTheEnvironment) {
    struct Case {
        const char* state;
        const char* home;
        std::vector<std::string> first_bases;
    } cases[] = {
        {"/s", "/h", {"/s/quovarines", "/h/.local/state/quovarines"}},
        {"relative/state", "/h", {"/h/.local/state/quovarines"}},  // a relative path is ignored
        {nullptr, "/h", {"/h/.local/state/quovarines"}},
        {nullptr, nullptr, {}},
    };
    const ScopedEnv tmpdir("TMPDIR", "/var/tmp");
    // The user's number in the name keeps users of the same temporary folder apart.
    const std::string own = "/var/tmp/quovarines-" + std::to_string(::geteuid());
    for (const Case& c : cases) {
        const ScopedEnv state("XDG_STATE_HOME", c.state), home("HOME", c.home);
        std::vector<std::string> paths;
        const auto bases = rescue_bases();
        for (const RescueBase& b : bases) paths.push_back(b.path);
        std::vector<std::string> expected = c.first_bases;
        expected.push_back(own);
        EXPECT_EQ(paths, expected);
        EXPECT_TRUE(bases.back().shared);
    }
}

TEST(RescuePair, FirstBaseThatTakesItHoldsAWholePair) {
    TempFolder root;
    const Diary d;
    // A file where the first base's folder should be: the next base is used,
    // and made with its parents.
    root.write("blocked", {1});
    const std::string second = root.file("state/quovarines");
    const RescueResult r = write_rescue_pair({{root.file("blocked/quovarines")}, {second}},
                                             "2026-12-24_13-05-09", d.table, d.settings);
    ASSERT_EQ(r.folder, second + "/2026-12-24_13-05-09");
    expect_loads_as(r.folder, d);
    struct stat st;
    ASSERT_EQ(::stat(r.folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the diary is private";

    // A second rescue in the same second gets a folder of its own.
    const RescueResult again =
        write_rescue_pair({{second}}, "2026-12-24_13-05-09", d.table, d.settings);
    // The first rescue's folder already has the plain name, so a number is added and the first
    // pair stays as it was.
    EXPECT_EQ(again.folder, second + "/2026-12-24_13-05-09-2");
    expect_loads_as(again.folder, d);
}

// A base marked shared may lie where others can write. A folder open to everyone and a link are
// both refused, while a name that does not exist yet is taken and created.
TEST(RescuePair, SharedBaseMustBeAPrivateFolderOfOurOwn) {
    TempFolder root, target;
    const Diary d;
    // mkdir's mode is cut by the umask, 0777 becoming 0755 under umask 022, so chmod sets the open
    // mode afterwards.
    const std::string open = root.file("open"), link = root.file("link");
    ::mkdir(open.c_str(), 0777);
    ::chmod(open.c_str(), 0777);
    ::symlink(target.path().c_str(), link.c_str());
    for (const std::string& base : {open, link}) {
        const RescueResult r = write_rescue_pair({{base, true}}, "s", d.table, d.settings);
        EXPECT_TRUE(r.folder.empty()) << base;
        EXPECT_NE(r.failure.status, SaveStatus::saved) << base;
    }
    EXPECT_TRUE(target.names().empty()) << "nothing written through the link";

    const std::string own = root.file("own");
    const RescueResult r = write_rescue_pair({{own, true}}, "s", d.table, d.settings);
    EXPECT_EQ(r.folder, own + "/s");
}

// Both bases lie beneath a regular file, and the system answers ENOTDIR when a path goes through
// something that is not a folder. The result's failure is itself a SaveResult, whose own failure
// holds the error number.
TEST(RescuePair, NoBaseTakesItWhenEveryOneIsBlocked) {
    TempFolder root;
    const Diary d;
    root.write("blocked", {1});
    const RescueResult r = write_rescue_pair({{root.file("blocked/a")}, {root.file("blocked/b")}},
                                             "s", d.table, d.settings);
    EXPECT_TRUE(r.folder.empty());
    EXPECT_EQ(r.failure.status, SaveStatus::create_failed);
    EXPECT_EQ(r.failure.failure.error, ENOTDIR);
}

}  // namespace
}  // namespace qv

// quovarin-outil sync on a local vdir: what it refuses, leaving both sides as
// they were, and what it leaves beside the pair.
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "store/files.h"
#include "store/instance_lock.h"
#include "tool/sync/sync_state.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::event;

// One calendar holding a single all-day event, with lines ended by CRLF as iCalendar wants. The
// date is year, month, day without separators, as in 20260301. The uid and summary go in as given,
// with no escaping or folding. DTSTAMP is fixed, so the same arguments always give the same bytes.
std::string vevent(const std::string& uid, const std::string& date, const std::string& summary) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" + date + "\r\nSUMMARY:" + summary +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The names come back sorted, since a folder is read in no set order and the callers compare whole
// lists. With the error code, a folder that cannot be opened gives an empty list instead of an
// exception: the case without a vdir lists it after removing it.
std::vector<std::string> names_in(const std::string& path) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class SyncCommandTest : public test::ToolTest {
  public:  // for the cases' set-ups
    // The vdir exists, empty, before any test body runs. Its path is a member, set before this
    // body, from the folder that the base class has already made.
    SyncCommandTest() { ::mkdir(vdir.c_str(), 0755); }
    using ToolTest::write_pair;
    using ToolTest::write_text;

    // The date is fixed, so that no result hangs on the day the tests are run. Extra arguments go
    // after the vdir, where the verb's own options are read.
    test::ToolRun sync(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--date", "01/06/2026", "sync", vdir};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    void put(const std::string& name, const std::string& text) const {
        write_text("vdir/" + name, text);
    }
    // Every name in the test folder and in the vdir, to show that nothing appeared.
    std::vector<std::string> all_names() const {
        // The prefix keeps a file of the vdir apart from one of the same name beside the pair.
        // Names alone do not show a changed content: the refusals also compare the pair's bytes.
        std::vector<std::string> names = folder.names();
        for (const std::string& n : names_in(vdir)) names.push_back("vdir/" + n);
        return names;
    }

    const std::string vdir = folder.file("vdir");
};

// The cases share one folder and run in order. Each sets its own pair, and the vdir is made again
// after each one because a case may have removed it; where it is still there, that mkdir fails
// without effect.
TEST_F(SyncCommandTest, RefusalsLeaveBothSidesAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(SyncCommandTest&)> prepare;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"more incoming events than free slots",
         [](SyncCommandTest& t) {
             std::vector<EventRecord> full;
             // One slot is left for two incoming files, hence one event too many in the message.
             // Days stop at 28 to be valid in every month; the month moves every 28 events and the
             // year every 336. So i = 30 gives 3/2/2030, and i = 336 gives 1/1/2031.
             for (int i = 0; i < MAX_EVENTS - 1; ++i)
                 full.push_back(event(1 + i % 28, 1 + i / 28 % 12, 2030 + i / 336, "x"));
             t.write_pair(full);
             t.put("a.ics", vevent("a", "20260301", "A"));
             t.put("b.ics", vevent("b", "20260302", "B"));
         },
         "1 événement(s) du dossier ne tiendraient pas dans l'agenda (1 place(s) libre(s)"},
        {"no such vdir",
         [](SyncCommandTest& t) {
             t.write_pair({event(1, 2, 2026, "Un")});
             std::filesystem::remove_all(t.vdir);
         },
         "dossier vdir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncCommandTest& t = *this;
        c.prepare(t);
        // Both pictures are taken after the set-up, so that they show only what the sync did.
        const auto names = all_names();
        const auto pair = pair_bytes();
        const auto r = sync();
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("rien n'a été synchronisé"), std::string::npos) << r.err;
        EXPECT_EQ(all_names(), names);
        EXPECT_EQ(pair_bytes(), pair);
        ::mkdir(vdir.c_str(), 0755);
    }
}

// Whatever bytes a file's name holds, the state gives them back; and a state
// that cannot be read makes a first sync, which doubles nothing, instead of
// stopping every sync after it.
TEST_F(SyncCommandTest, TheStateNeverStopsTheSyncs) {
    // One event on the diary's side and two files on the other: the first sync brings each side
    // what it lacks, and the next has nothing to do.
    write_pair({event(1, 2, 2026, "Un")});
    put("a\tb.ics", vevent("a", "20260301", "A"));
    put("c \xC3\xA9\n%41.ics", vevent("c", "20260302", "C"));
    ASSERT_EQ(sync().status, 0);
    const auto settled = all_names();
    const auto r = sync();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Agenda : 0 ajouté(s), 0 remplacé(s), 0 supprimé(s) ; dossier : 0 écrit(s), "
              "0 remplacé(s), 0 supprimé(s).\n");
    char full[PATH_MAX];
    // The state's name is worked out from the vdir's resolved path, so the test must resolve it
    // too, in case the temporary folder is reached through a link.
    ASSERT_TRUE(::realpath(vdir.c_str(), full));
    const std::string state = sync_state_name(full);
    const std::string text = read_text(state);
    // The name ends at a tab, so a tab or a newline inside it has to be encoded. The percent sign
    // is encoded as well: %41 is kept as %2541, and cannot come back as the letter A.
    EXPECT_NE(text.find("a%09b.ics\t"), std::string::npos) << text;
    EXPECT_NE(text.find("c%20%C3%A9%0A%2541.ics\t"), std::string::npos) << text;

    // The first text has nothing usable after its opening line; the second is the good state with
    // one bad line added. Both are built before the loop, so the second does not depend on what
    // the first left.
    for (const std::string& broken :
         {std::string("quovarin-outil sync 1\nautre chose\n"), text + "a.ics\tpas une ligne\n"}) {
        SCOPED_TRACE(broken);
        write_text(state, broken);
        const auto first = sync();
        ASSERT_EQ(first.status, 0) << first.err;
        EXPECT_NE(first.err.find("illisible"), std::string::npos) << first.err;
        EXPECT_EQ(all_names(), settled) << "a file was written";
        // Still the diary's own event and the two from the files: without a state, the sync has to
        // recognise events present on both sides.
        EXPECT_EQ(read_events().size(), 3u);
        EXPECT_EQ(sync().err, "") << "the state was not written anew";
    }
}

// A state that is no regular file or is over its bound is refused unread (a
// FIFO would hang the sync, /dev/zero never end): the sync runs as a first
// one and the state's name takes a regular file, nothing written through it.
TEST_F(SyncCommandTest, AStateRefusedUnreadIsReplacedByName) {
    write_pair({event(1, 2, 2026, "Un")});
    put("a.ics", vevent("a", "20260301", "A"));
    ASSERT_EQ(sync().status, 0);
    char full[PATH_MAX];
    ASSERT_TRUE(::realpath(vdir.c_str(), full));
    // The system calls need the full path, while read_text and write_text take a name inside the
    // test folder.
    const std::string state = folder.file(sync_state_name(full));
    const std::string good = read_text(sync_state_name(full));
    const std::string fifo = folder.file("tube");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Taken once the FIFO exists, so that it counts among the expected names.
    const auto settled = all_names();

    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [&] { ::mkfifo(state.c_str(), 0600); }, "pas un fichier ordinaire"},
        {"a link to a FIFO", [&] { ::symlink(fifo.c_str(), state.c_str()); },
         "pas un fichier ordinaire"},
        {"a link to /dev/zero", [&] { ::symlink("/dev/zero", state.c_str()); },
         "pas un fichier ordinaire"},
        {"over 8 Mio",
         [&] {
             // The good state is stretched with zero bytes to 8 388 609, one more than the bound.
             write_text(sync_state_name(full), good);
             ::truncate(state.c_str(), (8 << 20) + 1);
         },
         "fichier de plus de 8 Mio (8 388 608 octets)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name must be free, or mkfifo and symlink would fail and the case would test the
        // state left by the one before. Removing a link leaves its target alone.
        std::filesystem::remove(state);
        c.make();
        const auto first = sync();
        ASSERT_EQ(first.status, 0) << first.err;
        EXPECT_NE(first.err.find("lecture de l'état"), std::string::npos) << first.err;
        EXPECT_NE(first.err.find(std::string("impossible : ") + c.reason +
                                 " ; synchronisation faite comme une première"),
                  std::string::npos)
            << first.err;
        EXPECT_EQ(all_names(), settled) << "a file was written";
        EXPECT_EQ(read_events().size(), 2u);
        struct stat st;
        // lstat looks at the name itself; stat would follow a link and describe its target.
        ASSERT_EQ(::lstat(state.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(read_text(sync_state_name(full)), good);
    }
    struct stat st;
    // The FIFO is still one: the link to it was replaced, not followed.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A new file's name is drawn when it is written: the trial names none that
// the real run would not use.
TEST_F(SyncCommandTest, TheTrialRunNamesNoNewFile) {
    write_pair({event(1, 2, 2026, "Un")});
    const auto trial = sync({"--essai"});
    ASSERT_EQ(trial.status, 0) << trial.err;
    EXPECT_NE(trial.out.find("  écrit      nouveau fichier : 01/02/2026 Un\n"), std::string::npos)
        << trial.out;
    EXPECT_EQ(trial.out.find("quovarin-"), std::string::npos) << trial.out;
}

TEST_F(SyncCommandTest, RefusedWhileTheDiaryIsOpen) {
    write_pair({event(1, 2, 2026, "Un")});
    // Held until the end of the test, so both runs below meet it.
    const auto lock = InstanceLock::acquire(folder.path());
    ASSERT_TRUE(lock);
    const auto r = sync();
    EXPECT_EQ(r.status, 75);  // EX_TEMPFAIL: the next run does the work
    EXPECT_NE(r.err.find("quittez-le d'abord ; rien n'a été synchronisé"), std::string::npos)
        << r.err;
    // The diary's event would have been written here by a sync that went through.
    EXPECT_TRUE(names_in(vdir).empty());

    // A timer's run skips it silently.
    const auto quiet = sync({"--si-libre"});
    EXPECT_EQ(quiet.status, 75);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, "");
    EXPECT_TRUE(names_in(vdir).empty());
}

TEST_F(SyncCommandTest, AConflictEndsWithStatusThreeAndTheDiaryKeptAsACopy) {
    write_pair({event(1, 2, 2026, "Un")});
    ASSERT_EQ(sync().status, 0);
    const auto names = names_in(vdir);
    ASSERT_EQ(names.size(), 1u);
    const auto before = folder.read(kDataFileName);
    // The name without its .ics serves as the UID of the rewritten event.
    const std::string uid = names[0].substr(0, names[0].size() - 4);
    put(names[0], vevent(uid, "20260202", "Un, changé"));
    // Since the settled sync, the file has changed and the diary has lost the same event: neither
    // side can simply follow the other.
    write_pair({});

    const auto r = sync();
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("quovarin-outil : conflit : " + names[0]), std::string::npos) << r.err;
    ASSERT_EQ(read_events().size(), 1u);
    // The vdir's version wins. The diary holds code page 437, where é is the byte 82.
    EXPECT_EQ(read_events()[0].text, "Un, chang\x82");
    EXPECT_TRUE(folder.exists(std::string(kDataFileName) + "~"));
    // The conflict is settled by that one run and is not reported again.
    EXPECT_EQ(sync().status, 0);
}

TEST_F(SyncCommandTest, TheStateLivesBesideTheRealDataFile) {
    const std::string real = folder.file("real");
    ::mkdir(real.c_str(), 0755);
    test::write_pair(real, {event(1, 2, 2026, "Un")});
    const std::string linked = folder.file("linked");
    ::mkdir(linked.c_str(), 0755);
    // Only the two files are links; the folder holding them is a real one, so a state put beside
    // the links would show up in it.
    for (const char* name : {kDataFileName, kIndexFileName})
        ASSERT_EQ(::symlink((real + "/" + name).c_str(), (linked + "/" + name).c_str()), 0);

    const auto r = run({"--dossier", linked, "sync", vdir});
    ASSERT_EQ(r.status, 0) << r.err;
    char full[PATH_MAX];
    ASSERT_TRUE(::realpath(vdir.c_str(), full));
    EXPECT_TRUE(std::filesystem::exists(real + "/" + sync_state_name(full)));
    // Nothing but the links. The expected names must be in sorted order, as names_in gives them.
    EXPECT_EQ(names_in(linked), (std::vector<std::string>{kDataFileName, kIndexFileName}));
}

TEST_F(SyncCommandTest, UsageOfTheCommand) {
    // No vdir, one too many, and an option that sync does not take: each is an error of usage,
    // status 2, apart from the refusals' 1.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"sync"}, {"sync", "a", "b"}, {"sync", "v", "--sortie", "x"}}) {
        EXPECT_EQ(run(args).status, 2);
    }
}

}  // namespace
}  // namespace qv

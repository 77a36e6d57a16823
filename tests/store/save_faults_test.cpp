// Saves that fail or are killed midway leave a pair of files that loads: the
// old one or the new one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <random>

#include "store/files.h"
#include "store/record_printer.h"
#include "store/save_failure.h"
#include "support/child_process.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::TempFolder;

// What a save is given, kept so that a later load can be compared with it by same().
struct Saved {
    EventTable table;
    Settings settings;
};

// Fills slots 1 to count and leaves the rest as constructed. The letter, repeated 40 times, tells
// the records of one pair from those of another.
Saved saved(int count, char letter, Settings settings) {
    Saved s{{}, settings};
    for (int i = 1; i <= count; ++i)
        s.table[i] = {static_cast<std::int16_t>(i), 1,    1,     2000,
                      std::string(40, letter),      "Sa", 109514};
    s.table.event_count = static_cast<std::int16_t>(count);
    return s;
}

// The raw bytes of both files. Comparing them is stricter than comparing loaded tables: a rewrite
// that loads the same but differs in one byte shows.
struct Pair {
    Bytes data, index;
    bool operator==(const Pair&) const = default;
};

Pair read_pair(const TempFolder& f) {
    return {f.read(kDataFileName), f.read(kIndexFileName)};
}

// Sorted, as names() gives them, and compared whole, so a leftover temporary file, copy or commit
// record makes the comparison fail.
const std::vector<std::string> kJustThePair = {kDataFileName, kIndexFileName};

// Returns a bool instead of using EXPECT, since the kill test accepts either of two pairs and a
// mismatch with the first is no failure. Slots beyond event_count are compared too.
bool same(const Saved& a, const EventTable& table, const Settings& settings) {
    if (table.event_count != a.table.event_count || !(settings == a.settings)) return false;
    for (int i = 1; i <= MAX_EVENTS; ++i)
        if (!(table[i] == a.table[i])) return false;
    return true;
}

// Each test starts from a fresh folder holding old_pair and tries to save new_pair over it. The
// bytes read in SetUp are the reference for "nothing changed"; if the first save fails, the ASSERT
// there keeps the test body from running.
class SaveFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        ::chmod(folder.path().c_str(), 0777);  // reachable by the unprivileged child
        ASSERT_EQ(write_files(folder.path(), old_pair.table, old_pair.settings).status,
                  SaveStatus::saved);
        before = read_pair(folder);
    }
    void expect_old_pair_intact() {
        EXPECT_EQ(read_pair(folder), before);
        EXPECT_EQ(folder.names(), kJustThePair);
    }

    TempFolder folder;
    // The two differ in count, text and settings, so same() cannot take one for the other.
    Saved old_pair = saved(3, 'a', {15, 7, 300});
    Saved new_pair = saved(5, 'b', {1, 2, 60});
    Pair before;
};

// Renaming over a file asks rights of the folder, not of the file, so a read-only file in a
// writable folder would be replaced unless its mode were looked at. The save has to refuse it and
// say so.
TEST_F(SaveFaults, FilesThatCannotBeReplacedAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        mode_t folder_mode, data_mode, index_mode;
        const char* text;
        bool only_as_root;  // the child must not own the folder
    } cases[] = {
        {"read-only folder", 0555, 0666, 0666, "quovarin.don : écriture refusée dans le dossier",
         false},
        {"read-only data file", 0777, 0444, 0666, "quovarin.don : fichier protégé en écriture",
         false},
        {"read-only index file", 0777, 0666, 0444, "quovarin.idx : fichier protégé en écriture",
         false},
        {"sticky folder of another", 01777, 0666, 0666,
         "quovarin.don : fichier d'un autre dans un dossier partagé (sticky)", true},
    };
    for (const auto& c : cases) {
        // In a sticky folder, a file may be replaced by its owner, the folder's owner or root.
        // When the tests do not run as root, the child keeps the owner's identity and the save
        // would not be refused.
        if (c.only_as_root && ::geteuid() != 0) continue;
        ::chmod(folder.file(kDataFileName).c_str(), c.data_mode);
        ::chmod(folder.file(kIndexFileName).c_str(), c.index_mode);
        ::chmod(folder.path().c_str(), c.folder_mode);
        // Root is not bound by permission bits, hence the unprivileged child. A failed EXPECT
        // there would not reach the parent, so the exit status tells: 0 for the right words, 1 for
        // a wrong status, 2 for other words, which are printed.
        const int status = test::run_in_child(
            [&] {
                const SaveResult r = write_files(folder.path(), new_pair.table, new_pair.settings);
                if (r.status != SaveStatus::create_failed) return 1;
                if (save_failure_text(r) == c.text) return 0;
                std::fprintf(stderr, "%s\n", save_failure_text(r).c_str());
                return 2;
            },
            true);
        ::chmod(folder.path().c_str(), 0777);
        EXPECT_EQ(status, 0) << c.what;
        expect_old_pair_intact();
    }
}

TEST_F(SaveFaults, FoldersUnderTheNamesOfTheCommitAreNamedAndLeaveThePair) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {".quovarin.don.commit", "quovarin.don : « .quovarin.don.commit » est un dossier"},
        {"quovarin.don~", "quovarin.don~ : « quovarin.don~ » est un dossier"},
        {"quovarin.idx~", "quovarin.idx~ : « quovarin.idx~ » est un dossier"},
    };
    for (const Case& c : cases) {
        // Not empty: not even root may rename a file over it.
        ::mkdir(folder.file(c.name).c_str(), 0777);
        ::mkdir(folder.file(std::string(c.name) + "/inside").c_str(), 0777);
        // KeepCopies::yes is needed for the two "~" cases, since those names matter when copies
        // are made.
        const SaveResult r =
            write_files(folder.path(), new_pair.table, new_pair.settings, KeepCopies::yes);
        EXPECT_FALSE(r.saved()) << c.name;
        EXPECT_FALSE(r.committed) << c.name;
        EXPECT_EQ(save_failure_text(r), c.text);
        // The pair alone is compared, not the list of names, because the obstacle is still in the
        // folder.
        EXPECT_EQ(read_pair(folder), before) << c.name;
        ::rmdir(folder.file(std::string(c.name) + "/inside").c_str());
        ::rmdir(folder.file(c.name).c_str());
        for (const std::string& name : folder.names())
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.name << ": " << name;
        ::unlink(folder.file("quovarin.don~").c_str());  // a copy made before the obstacle
    }
    // With the obstacles gone the same table saves, so the refused attempts left nothing that
    // blocks a later one.
    EXPECT_TRUE(write_files(folder.path(), new_pair.table, new_pair.settings).saved());
}

// With pages of 4096 bytes, 279000 bytes take 69 pages and the index one, 70 in all. A disk of
// 400k has 100 pages, and the 30 left cannot hold a second data file. The other disk has 512
// pages, so there it is the inodes that run out.
TEST(SaveFaultsOnASmallDisk, FullDiskAndNoFreeInodeLeaveTheOldPair) {
    struct Case {
        const char* options;
        const char* text;
    } cases[] = {
        // The old pair takes 70 pages: room for the new index file, not the data file.
        {"size=400k,nr_inodes=100", "quovarin.don : disque plein"},
        // The folder and the two files take every inode.
        {"size=2m,nr_inodes=3", "quovarin.don : plus d'inode libre sur le disque"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // Declared after the folder it is mounted on, so it is destroyed before that folder is.
        const test::SmallDisk disk(folder.path(), c.options);
        if (!disk.mounted()) GTEST_SKIP() << "no tmpfs may be mounted here";
        const Saved old_pair = saved(3, 'a', {15, 7, 300}), new_pair = saved(5, 'b', {1, 2, 60});
        // Written elsewhere: a save needs more inodes than the pair it leaves.
        TempFolder scratch;
        ASSERT_EQ(write_files(scratch.path(), old_pair.table, old_pair.settings).status,
                  SaveStatus::saved);
        folder.write(kDataFileName, scratch.read(kDataFileName));
        folder.write(kIndexFileName, scratch.read(kIndexFileName));
        const Pair before = read_pair(folder);
        const SaveResult r = write_files(folder.path(), new_pair.table, new_pair.settings);
        EXPECT_NE(r.status, SaveStatus::saved) << c.options;
        EXPECT_EQ(save_failure_text(r), c.text);
        EXPECT_EQ(read_pair(folder), before) << c.options;
        EXPECT_EQ(folder.names(), kJustThePair) << c.options;
    }
}

TEST_F(SaveFaults, MissingFolderCannotBeCreatedIn) {
    EXPECT_EQ(write_files(folder.file("nowhere"), new_pair.table, new_pair.settings).status,
              SaveStatus::create_failed);
    expect_old_pair_intact();
}

// With a limit of 4, the 8 bytes of the index do not fit; with 100000 the index fits and the
// 279000 bytes of data do not.
TEST_F(SaveFaults, WriteCutShortGivesTheSystemsReasonAndLeavesTheOldPair) {
    // A file-size limit cuts the index file (8 bytes) or the data file short.
    for (const rlim_t limit : {rlim_t{4}, rlim_t{100000}}) {
        const int status = test::run_in_child([&] {
            // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG,
            // which the child returns as its exit status; 250 and 251 stay apart from it for the
            // other outcomes.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) return 250;
            const SaveResult r = write_files(folder.path(), new_pair.table, new_pair.settings);
            if (r.status != SaveStatus::io_error) return 251;
            return r.failure.error;
        });
        EXPECT_EQ(status, EFBIG) << limit;
        expect_old_pair_intact();
    }
}

// The seed is fixed, so the delays of 0 to 30 ms repeat from run to run, though the point a save
// has reached by then does not. Each round starts from whichever pair the last one left.
TEST_F(SaveFaults, KilledAtRandomMomentsDuringSavesLeavesAWholePair) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_us(0, 30000);
    for (int round = 0; round < 20; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child saves the two pairs in turn until it is killed and does not leave this
            // loop, so it cannot run the rest of the test.
            for (;;) {
                write_files(folder.path(), new_pair.table, new_pair.settings);
                write_files(folder.path(), old_pair.table, old_pair.settings);
            }
        }
        ::usleep(static_cast<useconds_t>(delay_us(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        // The child has been waited for by now, so nothing writes to the folder any more during
        // the load.
        EventTable table;
        Settings settings;
        ASSERT_EQ(read_files(folder.path(), table, settings).status, LoadStatus::loaded) << round;
        EXPECT_TRUE(same(old_pair, table, settings) || same(new_pair, table, settings)) << round;
        // Looked at after the load: whatever the killed save left behind must be gone by then.
        EXPECT_EQ(folder.names(), kJustThePair) << round;
    }
}

}  // namespace
}  // namespace qv

// The pair's names as the system may present them: links, FIFOs, devices,
// folders; and the "~" copies kept before a replacement.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "store/files.h"
#include "store/instance_lock.h"
#include "support/child_process.h"
#include "support/events.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::TempFolder;

// Stands as the index beside a zeroed data file in the refusal test, so that the name not replaced
// there is still a regular file with content.
const Bytes kRenewedIndex = {0x00, 0x00, 0x0F, 0x00, 0x07, 0x00, 0x2C, 0x01};

// lstat looks at the name itself; stat would follow the link and report the target's type, so
// S_ISLNK would not hold. A missing name gives false.
bool is_link(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void write_pair(const std::string& folder, const char* text) {
    test::write_pair(folder, {test::event(12, 5, 2026, text)});
}

// A pair that does not load gives "?", so the comparison in the calling test fails and shows it.
// The text comes back as stored, in code page 437, not in UTF-8.
std::string first_text(const std::string& folder) {
    EventTable table;
    Settings settings;
    if (read_files(folder, table, settings).status != LoadStatus::loaded) return "?";
    return table[1].text;
}

// Three kinds of obstacle under each of the two names make six rounds, each in a fresh folder.
TEST(PairFiles, NotRegularFilesAreRefusedAtOnce) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }},
        {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0777); }},
        {"a link to a device", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); }},
    };
    for (const auto& c : cases) {
        for (const char* name : {kDataFileName, kIndexFileName}) {
            TempFolder f;
            // Both names start as regular files, so the one replaced below is the only irregular
            // one. It is unlinked first because mkfifo, mkdir and symlink fail on a name that
            // exists.
            f.write(kDataFileName, Bytes(279000, 0));
            f.write(kIndexFileName, kRenewedIndex);
            ::unlink(f.file(name).c_str());
            c.make(f.file(name));
            EventTable table;
            Settings settings;
            // The clock covers both loads of the round. Opening a FIFO for reading normally waits
            // for a writer, and /dev/zero has no end, so a load that tried to read them would not
            // come back in time.
            const auto start = std::chrono::steady_clock::now();
            const LoadResult r = read_files(f.path(), table, settings);
            EXPECT_EQ(r.status, LoadStatus::not_regular) << c.what << " as " << name;
            EXPECT_EQ(r.failure.location, name) << c.what;
            EXPECT_EQ(read_files_read_only(f.path(), table, settings).status,
                      LoadStatus::not_regular)
                << c.what;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        }
    }
}

// Renaming a new file straight over the pair's names would replace the links and leave the real
// files old. Here the links must survive and the new text must be found in the real folder.
TEST(PairFiles, LinkedPairIsWrittenThroughItsLinks) {
    // The two folders need the same parent: the relative link climbs one level and comes down by
    // the last component of the real path. For a real folder /t/ab it begins with ../ab/.
    TempFolder real, links;
    write_pair(real.path(), "Avant");
    ::symlink(real.file(kDataFileName).c_str(), links.file(kDataFileName).c_str());
    // A relative link, resolved from the link's own folder.
    ::symlink(
        ("../" + real.path().substr(real.path().rfind('/') + 1) + "/" + kIndexFileName).c_str(),
        links.file(kIndexFileName).c_str());
    write_pair(links.path(), "Après");

    EXPECT_TRUE(is_link(links.file(kDataFileName)));
    EXPECT_TRUE(is_link(links.file(kIndexFileName)));
    // The escape ends at the s, which is no hexadecimal digit, so the literal holds the single
    // byte 0x8A for è.
    EXPECT_EQ(first_text(real.path()), "Apr\x8As");  // code page 437
    EXPECT_EQ(links.names(), (std::vector<std::string>{kDataFileName, kIndexFileName}));
    EXPECT_EQ(real.names(), (std::vector<std::string>{kDataFileName, kIndexFileName}));
}

// The folder vrai exists but its two files do not, so the save has to create them where the links
// point. When the target's folder is absent too, the save is refused, as
// RefusedCreateSaysWhichFileAndWhy expects.
TEST(PairFiles, DanglingLinkGetsItsTargetCreated) {
    TempFolder f;
    ::mkdir(f.file("vrai").c_str(), 0777);
    ::symlink("vrai/quovarin.don", f.file(kDataFileName).c_str());
    ::symlink("vrai/quovarin.idx", f.file(kIndexFileName).c_str());
    write_pair(f.path(), "Neuf");
    EXPECT_TRUE(is_link(f.file(kDataFileName)));
    EXPECT_EQ(f.read("vrai/quovarin.don").size(), 279000u);
}

// The lock is taken by way of the folder of links, then tried on the real folder. Locking the
// folder of links alone would let a second instance write the same files by their real path.
TEST(PairFiles, LockOfALinkedPairIsTheRealFolders) {
    TempFolder real, links;
    write_pair(real.path(), "Un");
    ::symlink(real.file(kDataFileName).c_str(), links.file(kDataFileName).c_str());
    ::symlink(real.file(kIndexFileName).c_str(), links.file(kIndexFileName).c_str());
    const auto lock = InstanceLock::acquire(links.path());
    ASSERT_TRUE(lock.has_value());
    EXPECT_EQ(
        test::run_in_child([&] { return InstanceLock::acquire(real.path()).has_value() ? 1 : 0; }),
        0);
}

// ASSERT_EQ returns from the function it stands in, which must therefore be void. On a failed save
// the calling test still goes on to its own checks.
void save_keeping_copies(const std::string& folder, const char* text) {
    EventTable table;
    Settings settings;
    table[1] = test::event(12, 5, 2026, text);
    table.event_count = 1;
    ASSERT_EQ(write_files(folder, table, settings, KeepCopies::yes).status, SaveStatus::saved);
}

// A missing file gives 0, so two missing files compare equal and fail the EXPECT_NE made on them.
ino_t inode_of(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Three texts follow one another, and the copies lag one save behind: "Ancien" after the save of
// "Nouveau", then "Nouveau" after the save of "Dernier". That is why moving the copies back gives
// "Nouveau".
TEST(PairFiles, CopiesKeepThePairReplacedAndCanBeMovedBack) {
    TempFolder f;
    write_pair(f.path(), "Ancien");
    const Bytes data = f.read(kDataFileName), index = f.read(kIndexFileName);
    save_keeping_copies(f.path(), "Nouveau");
    EXPECT_EQ(f.read("quovarin.don~"), data);
    EXPECT_EQ(f.read("quovarin.idx~"), index);
    EXPECT_NE(f.read(kDataFileName), data);
    // A second save replaces both copies; no temporary stays behind.
    const Bytes newer = f.read(kDataFileName);
    save_keeping_copies(f.path(), "Dernier");
    EXPECT_EQ(f.read("quovarin.don~"), newer);
    EXPECT_EQ(f.names(), (std::vector<std::string>{kDataFileName, "quovarin.don~", kIndexFileName,
                                                   "quovarin.idx~"}));
    // Real copies, never the files in place: "mv" takes them back.
    for (const char* name : {kDataFileName, kIndexFileName}) {
        // Had a copy been a hard link, both names would share one inode, and rename would report
        // success while doing nothing, leaving the "~" name there.
        EXPECT_NE(inode_of(f.file(name)), inode_of(f.file(std::string(name) + "~")));
        ASSERT_EQ(::rename(f.file(std::string(name) + "~").c_str(), f.file(name).c_str()), 0);
    }
    EXPECT_EQ(first_text(f.path()), "Nouveau");
}

// With no file, or the data file alone, there is no whole pair to keep. The save must still
// succeed, which save_keeping_copies asserts.
TEST(PairFiles, CopiesOfAPairThatIsNotWholeAreNotMade) {
    TempFolder empty, half;
    save_keeping_copies(empty.path(), "Premier");
    EXPECT_EQ(empty.names(), (std::vector<std::string>{kDataFileName, kIndexFileName}));
    half.write(kDataFileName, Bytes(279000, 0));
    save_keeping_copies(half.path(), "Premier");
    EXPECT_EQ(half.names(), (std::vector<std::string>{kDataFileName, kIndexFileName}));
}

TEST(PairFiles, RefusedCreateSaysWhichFileAndWhy) {
    TempFolder f;
    ::symlink("absent/quovarin.don", f.file(kDataFileName).c_str());
    EventTable table;
    Settings settings;
    renew_table(table, settings);
    const SaveResult r = write_files(f.path(), table, settings);
    EXPECT_EQ(r.status, SaveStatus::create_failed);
    EXPECT_EQ(r.failure.location, kDataFileName);
    EXPECT_EQ(r.failure.error, ENOENT);
}

TEST(PairFiles, LockHolderIsNamed) {
    TempFolder f;
    const auto lock = InstanceLock::acquire(f.path());
    ASSERT_TRUE(lock.has_value());
    std::string comm;
    {
        std::ifstream in("/proc/self/comm");
        std::getline(in, comm);
    }
    // Filled and checked inside the child: it works on its own copy of the memory, so the parent's
    // refusal stays unchanged and the verdict comes back as the exit status.
    LockRefusal refusal;
    EXPECT_EQ(test::run_in_child([&] {
                  return !InstanceLock::acquire(f.path(), refusal) && refusal.busy() &&
                                 refusal.holder == comm
                             ? 0
                             : 1;
              }),
              0);
}

}  // namespace
}  // namespace qv

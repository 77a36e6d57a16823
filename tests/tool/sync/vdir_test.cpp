// The vdir's files replaced and removed only while they are still the ones read.
#include "tool/sync/vdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "support/temp_folder.h"
#include "tool/calendar_files/file_limit.h"

namespace qv {
namespace {

void put(const test::TempFolder& f, const std::string& name, const std::string& bytes) {
    std::ofstream(f.file(name), std::ios::binary) << bytes;
}

std::string got(const test::TempFolder& f, const std::string& name) {
    const auto bytes = f.read(name);
    return {bytes.begin(), bytes.end()};
}

const VdirItem& item_named(const VdirListing& l, const std::string& name) {
    for (const VdirItem& i : l.items)
        if (i.name == name) return i;
    throw std::runtime_error("no item " + name);
}

// Another program writes between the read and the commit: by an atomic move,
// in place with the same size (within the clock's tick), or by a deletion.
TEST(VdirWriterTest, LeavesWhatChangedSinceItWasReadAndSaysSo) {
    test::TempFolder f;
    for (const char* name : {"same.ics", "moved.ics", "inplace.ics", "gone.ics", "drop.ics",
                             "dropmoved.ics", "dropgone.ics"})
        put(f, name, std::string("old ") + name);
    const VdirListing l = read_vdir(f.path());
    ASSERT_FALSE(l.error);
    put(f, "new.tmp", "phone's edit");
    ASSERT_EQ(std::rename(f.file("new.tmp").c_str(), f.file("moved.ics").c_str()), 0);
    ASSERT_EQ(std::rename(f.file("moved.ics").c_str(), f.file("dropmoved.ics").c_str()), 0);
    put(f, "moved.ics", "phone's edit");
    {
        std::fstream in_place(f.file("inplace.ics"), std::ios::in | std::ios::out);
        in_place << "OLD";
    }
    std::remove(f.file("gone.ics").c_str());
    std::remove(f.file("dropgone.ics").c_str());

    VdirWriter w(f.path());
    for (const char* name : {"same.ics", "moved.ics", "inplace.ics", "gone.ics"})
        ASSERT_EQ(w.stage(name, "diary", &item_named(l, name)), 0);
    ASSERT_EQ(w.stage("fresh.ics", "diary", nullptr), 0);
    for (const char* name : {"drop.ics", "dropmoved.ics", "dropgone.ics"})
        w.remove(item_named(l, name));
    std::string failed;
    ASSERT_EQ(w.commit(failed), 0) << failed;

    EXPECT_EQ(got(f, "same.ics"), "diary");
    EXPECT_EQ(got(f, "fresh.ics"), "diary");
    EXPECT_EQ(got(f, "moved.ics"), "phone's edit");
    EXPECT_EQ(got(f, "inplace.ics"), "OLD inplace.ics");
    EXPECT_EQ(got(f, "dropmoved.ics"), "phone's edit");
    EXPECT_FALSE(f.exists("gone.ics")) << "a deletion elsewhere was undone";
    EXPECT_FALSE(f.exists("drop.ics"));
    std::vector<std::string> changed = w.changed_elsewhere();
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed,
              (std::vector<std::string>{"dropmoved.ics", "gone.ics", "inplace.ics", "moved.ics"}));
    EXPECT_EQ(f.names(), (std::vector<std::string>{"dropmoved.ics", "fresh.ics", "inplace.ics",
                                                   "moved.ics", "same.ics"}));
}

// Read at most one byte past the import's bound, and never waiting on a FIFO
// or following a link: such names are listed as no item.
TEST(VdirReadTest, BoundsWhatItReads) {
    test::TempFolder f;
    put(f, "small.ics", "BEGIN:VCALENDAR");
    put(f, "huge.ics", "");
    // Sparse: costs no disk, and would cost its whole size in memory if read whole.
    ASSERT_EQ(::truncate(f.file("huge.ics").c_str(), 200 << 20), 0);
    put(f, "limit.ics", "");
    ASSERT_EQ(::truncate(f.file("limit.ics").c_str(), kMaxCalendarFileBytes), 0);
    ASSERT_EQ(::mkfifo(f.file("fifo.ics").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", f.file("zero.ics").c_str()), 0);

    const VdirListing l = read_vdir(f.path());
    ASSERT_FALSE(l.error) << *l.error;
    struct Case {
        const char* name;
        bool regular;
        std::size_t size;
    };
    for (const Case& c : std::vector<Case>{{"small.ics", true, 15},
                                           {"huge.ics", true, kMaxCalendarFileBytes + 1},
                                           {"limit.ics", true, kMaxCalendarFileBytes},
                                           {"fifo.ics", false, 0},
                                           {"zero.ics", false, 0}}) {
        SCOPED_TRACE(c.name);
        const VdirItem& i = item_named(l, c.name);
        EXPECT_EQ(i.regular, c.regular);
        EXPECT_EQ(i.content.size(), c.size);
    }
}

}  // namespace
}  // namespace qv

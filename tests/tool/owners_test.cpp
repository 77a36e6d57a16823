// Root running the companion in a user's folder leaves every file it writes
// the user's: the pair and its copies, a replaced export, the sync's state
// and the vdir's items.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tool/tool_fixture.h"

namespace qv {
namespace {

// One number serves as both user and group. It differs from root's 0, so a file that root leaves
// as its own is noticed.
constexpr uid_t kUser = 65534;

class OwnersTest : public test::ToolTest {};

TEST_F(OwnersTest, RootInAUsersFolderLeavesEveryFileTheUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give files away";
    write_pair({test::event(1, 2, 2027, "Un")});
    // An export must already exist, so that the command below replaces a file of the user's
    // instead of creating one.
    write_text("ancien.ics", "");
    ::mkdir(folder.file("vdir").c_str(), 0755);
    write_text("vdir/distant.ics",
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VEVENT\r\nUID:d\r\n"
               "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270301\r\nSUMMARY:Distant\r\n"
               "END:VEVENT\r\nEND:VCALENDAR\r\n");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        ASSERT_EQ(::lchown(entry.path().c_str(), kUser, kUser), 0);
    // The recursive walk yields what is inside the folder but not the folder itself, which is
    // therefore given away separately.
    ASSERT_EQ(::chown(folder.path().c_str(), kUser, kUser), 0);

    // The three commands cover the different writers: adding an event rewrites the pair and makes
    // its copies, exporting replaces a file, and syncing writes both its state and new items.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--date", "01/01/2027", "ajouter", "02/02/2027", "Deux"},
             {"export", "--sortie", folder.file("ancien.ics")},
             {"--date", "01/01/2027", "sync", folder.file("vdir")}}) {
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
    }
    // The ownership checks only see files that exist. This flag proves that the sync's state was
    // among them.
    bool state = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        struct stat st;
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kUser) << entry.path();
        EXPECT_EQ(st.st_gid, kUser) << entry.path();
        state = state || entry.path().filename().string().starts_with("quovarin.sync-");
    }
    EXPECT_TRUE(state);
    EXPECT_TRUE(folder.exists("quovarin.idx~"));
    // The vdir ends with distant.ics and one file each for Un and Deux. Distant itself came from
    // there, so it gets no second file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("vdir")), {}), 3)
        << "the item read and the two written";
}

}  // namespace
}  // namespace qv

/*
 * Runs write_output_file on real paths in a temporary folder and on two devices, checking both the
 * errno value it returns (0 for success) and what the file system holds afterwards.
 */
#include "tool/output/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/temp_folder.h"

namespace qv {
namespace {

using test::TempFolder;

std::string text_of(const TempFolder& f, const std::string& name) {
    const auto bytes = f.read(name);
    return {bytes.begin(), bytes.end()};
}

TEST(OutputFile, ReplacesTheFileALinkLeadsToAndKeepsTheLink) {
    TempFolder f;
    f.write("real.ics", {'o', 'l', 'd'});
    ASSERT_EQ(::symlink("real.ics", f.file("link.ics").c_str()), 0);
    EXPECT_EQ(write_output_file(f.file("link.ics"), "new"), 0);
    struct stat st;
    // lstat looks at the link itself; stat would follow it to real.ics and S_ISLNK could not hold.
    ASSERT_EQ(::lstat(f.file("link.ics").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(text_of(f, "real.ics"), "new");
    EXPECT_EQ(f.names(), (std::vector<std::string>{"link.ics", "real.ics"})) << "no temporary left";
}

TEST(OutputFile, FolderIsRefusedAndADeviceWrittenInPlace) {
    TempFolder f;
    ASSERT_EQ(::mkdir(f.file("dir").c_str(), 0700), 0);
    EXPECT_EQ(write_output_file(f.file("dir"), "x"), EISDIR);
    EXPECT_EQ(write_output_file("/dev/null", "x"), 0);
    struct stat st;
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // /dev/full opens like a file but fails each write with ENOSPC, so the error must come back
    // from the writing step.
    EXPECT_EQ(write_output_file("/dev/full", "x"), ENOSPC);
}

}  // namespace
}  // namespace qv

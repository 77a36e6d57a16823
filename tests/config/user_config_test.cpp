// Whom the configuration's commands may be trusted from: the file read and
// every folder above it, by its name and by its real place.
#include "config/user_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "support/temp_folder.h"

namespace qv {
namespace {

// An untrusted place is reported, not refused: the setting is still read in each case, and the
// path at fault is returned beside it for the caller to act on.
TEST(UserConfigTest, CommandsAreTrustedOnlyWhereNobodyElseCanWrite) {
    struct Case {
        const char* what;
        // Makes the folders under the test's own and returns the path to read.
        std::function<std::string(const std::string& root)> make;
        const char* untrusted;  // relative to the test folder; "" when trusted
    };
    const auto file = [](const std::string& path, mode_t mode) {
        std::ofstream(path) << "apres_enregistrement = true\n";
        ::chmod(path.c_str(), mode);
        return path;
    };
    // The mode given to mkdir is cut by the umask, which could turn 0777 into 0755, so chmod sets
    // it afterwards.
    const auto folder = [](const std::string& path, mode_t mode) {
        ::mkdir(path.c_str(), 0700);
        ::chmod(path.c_str(), mode);
    };
    const Case cases[] = {
        {"the user's own file", [&](const std::string& r) { return file(r + "/q.conf", 0644); },
         ""},
        {"a file others may write", [&](const std::string& r) { return file(r + "/q.conf", 0664); },
         "/q.conf"},
        {"in a folder anyone may rename in",
         [&](const std::string& r) {
             folder(r + "/ouvert", 0777);
             return file(r + "/ouvert/q.conf", 0644);
         },
         "/ouvert"},
        {"under such a folder, higher up",
         [&](const std::string& r) {
             // Write access for the group is enough, and the private folder below does not help:
             // whoever may write here can rename it and put another in its place.
             folder(r + "/ouvert", 0770);
             folder(r + "/ouvert/prive", 0700);
             return file(r + "/ouvert/prive/q.conf", 0644);
         },
         "/ouvert"},
        {"in a sticky folder",
         [&](const std::string& r) {
             // The sticky bit keeps others from renaming or deleting entries they do not own, so
             // this folder is accepted although anyone may write in it.
             folder(r + "/collant", 01777);
             return file(r + "/collant/q.conf", 0644);
         },
         ""},
        {"a link to a file in a folder anyone may rename in",
         [&](const std::string& r) {
             // The link itself lies in a private folder; the fault is found by following it to the
             // real file.
             folder(r + "/ouvert", 0777);
             file(r + "/ouvert/vrai.conf", 0644);
             ::symlink((r + "/ouvert/vrai.conf").c_str(), (r + "/q.conf").c_str());
             return r + "/q.conf";
         },
         "/ouvert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempFolder temp;
        char real[PATH_MAX];
        // Resolved first, so that links in the path of the temporary folder cannot make the
        // reported path differ from the expected one.
        ASSERT_NE(::realpath(temp.path().c_str(), real), nullptr);
        const std::string root = real;
        const UserConfig config = read_user_config(c.make(root));
        EXPECT_EQ(config.untrusted, *c.untrusted ? root + c.untrusted : "");
        ASSERT_TRUE(config.after_save);
        EXPECT_EQ(config.after_save->value, "true");
    }
}

}  // namespace
}  // namespace qv

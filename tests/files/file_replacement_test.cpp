// The one way a file is replaced: the old file or the new one, never a part,
// with the mode and owner of the file replaced, and no temporary left.
#include "files/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "store/files.h"
#include "support/child_process.h"
#include "support/events.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::TempFolder;

constexpr uid_t kOther = 65534;  // nobody: a user's folder as root sees it

// The defaulted comparison covers the three fields at once, so a wrong mode, user or group fails
// the same check.
struct Owned {
    mode_t mode;
    uid_t uid;
    gid_t gid;
    bool operator==(const Owned&) const = default;
};

// The mask drops the file type and keeps the permission bits, so a regular file reads as 0640 and
// not 0100640. A file that cannot be read gives zeros, which match none of the modes expected
// below.
Owned owned(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {0, 0, 0};
    return {static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

// Returns what replace_file returns: 0 on success, otherwise an error number such as EFBIG.
int replace(const std::string& path, const std::string& text, const ReplaceOptions& o = {}) {
    return replace_file(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), o);
}

TEST(FileReplacement, TheNewFileIsOwnedAsTheOneItReplacesOrItsModel) {
    // Only root can give files to another user. Run by anyone else, the files belong to the tester
    // throughout, and it is mainly the modes that tell the cases apart.
    const bool root = ::geteuid() == 0;
    TempFolder f;
    f.write("ancien", Bytes{'a'});
    f.write("modele", Bytes{'m'});
    ::chmod(f.file("ancien").c_str(), 0640);
    ::chmod(f.file("modele").c_str(), 0604);
    if (root) {
        ASSERT_EQ(::chown(f.file("ancien").c_str(), kOther, kOther), 0);
        ASSERT_EQ(::chown(f.file("modele").c_str(), kOther, kOther), 0);
    }
    const uid_t me = ::geteuid();
    const gid_t my_group = ::getegid();
    const uid_t user = root ? kOther : me;
    const gid_t group = root ? kOther : my_group;
    // A fixed mask makes the mode of a new file predictable: 0666 without 022 is 0644. It belongs
    // to the whole process, so the old one is put back after the loop.
    const mode_t mask = ::umask(022);
    ReplaceOptions like_model;
    // The copy does not exist yet, so its mode and owner come from this file. 0604 differs from
    // both other modes, which shows which source was followed.
    like_model.like = f.file("modele");
    struct Case {
        const char* what;
        const char* name;
        ReplaceOptions options;
        Owned expected;
    } cases[] = {
        {"a file replaced", "ancien", {}, {0640, user, group}},
        {"a new file", "neuf", {}, {0644, me, my_group}},
        {"a copy, owned as its original", "copie", like_model, {0604, user, group}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(replace(f.file(c.name), "contenu", c.options), 0) << c.what;
        EXPECT_EQ(owned(f.file(c.name)), c.expected) << c.what;
        EXPECT_EQ(f.read(c.name), (Bytes{'c', 'o', 'n', 't', 'e', 'n', 'u'})) << c.what;
    }
    ::umask(mask);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"ancien", "copie", "modele", "neuf"}));
}

TEST(FileReplacement, AFailureLeavesTheOldFileAndNoTemporary) {
    TempFolder f;
    f.write("fichier", Bytes(10, 'x'));
    // A file already under a temporary's pattern is another's: never reused or removed.
    f.write(".fichier.AAAAAA.tmp", Bytes{'!'});
    // The size limit and the ignored signal apply to a whole process, so they are set in a child
    // and the test itself keeps running without them.
    const int status = test::run_in_child([&] {
        // By default SIGXFSZ would kill the child; once ignored, the write fails with EFBIG
        // instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // Four bytes are allowed and the new text has 14, so the write cannot complete. 250 marks
        // a failed setup, apart from the 1 of a wrong result.
        const rlimit rl{4, 4};
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) return 250;
        return replace(f.file("fichier"), "bien plus long") == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f.read("fichier"), Bytes(10, 'x'));
    EXPECT_EQ(f.names(), (std::vector<std::string>{".fichier.AAAAAA.tmp", "fichier"}));
    EXPECT_TRUE(is_temp_name(".fichier.AAAAAA.tmp", ".fichier."));
    // The prefix alone is not enough: this name shares it but lacks the .tmp ending.
    EXPECT_FALSE(is_temp_name(".fichier.new", ".fichier."));
}

TEST(FileReplacement, ThePairAndItsCopiesStayTheUsersWhenRootSaves) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give files away";
    TempFolder f;
    test::write_pair(f.path(), {test::event(1, 2, 2027, "Avant")});
    // Root has just created the pair, so it is handed over before the save that must keep its
    // owner.
    for (const char* name : {kDataFileName, kIndexFileName})
        ASSERT_EQ(::chown(f.file(name).c_str(), kOther, kOther), 0);
    EventTable table;
    Settings settings;
    test::append_event(table, test::event(2, 2, 2027, "Après"));
    ASSERT_TRUE(write_files(f.path(), table, settings, KeepCopies::yes).saved());
    for (const std::string& name : f.names()) EXPECT_EQ(owned(f.file(name)).uid, kOther) << name;
    // The data file and the index, each with one copy; the loop above has checked the owner of all
    // four.
    EXPECT_EQ(f.names().size(), 4u);
}

}  // namespace
}  // namespace qv

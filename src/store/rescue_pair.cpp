/*
 * Writes an event table and its settings into a fresh folder, trying a list of candidate bases in
 * order until one takes them. rescue_bases builds the list, and write_rescue_pair prepares each
 * base, makes a stamped sub-folder in it and hands that folder to write_files. A refusal at one
 * base is kept as the failure and the next base is tried, so a later refusal replaces an earlier
 * one.
 */
#include "store/rescue_pair.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "config/user_config.h"
#include "files/posix_file.h"

namespace qv {
namespace {

// In the shared temporary folder anyone may have made the name first: it must
// be a real folder of ours that nobody else can write in.
bool is_private_folder(const std::string& path) {
    struct stat st;
    // lstat does not follow a symbolic link, so a link planted under the name fails S_ISDIR even
    // when it points to a folder of ours. The mask 0022 covers the write bits of group and others:
    // mode 0755 passes, 0775 does not.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0022) == 0;
}

// A new sub-folder named by the stamp, "-2", "-3"... when two rescues share a second.
int make_new_folder(const std::string& base, const std::string& stamp, std::string& made) {
    // mkdir is itself the test for a taken name, which leaves no gap between looking and making.
    // Only EEXIST moves on to the next number, up to "-99"; another error ends the search at once.
    for (int n = 1; n < 100; ++n) {
        made = join_path(base, (n == 1 ? stamp : stamp + "-" + std::to_string(n)).c_str());
        if (::mkdir(made.c_str(), 0700) == 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

SaveResult refused(int err, const std::string& path) {
    return {SaveStatus::create_failed, {err, path}, SaveStep::create, path};
}

}  // namespace

std::vector<RescueBase> rescue_bases() {
    std::vector<RescueBase> bases;
    for (const std::string& folder : user_state_folders()) bases.push_back({folder});
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    const std::string own = "quovarines-" + std::to_string(::geteuid());
    bases.push_back({join_path(ec ? "/tmp" : temp.string(), own.c_str()), true});
    return bases;
}

RescueResult write_rescue_pair(const std::vector<RescueBase>& bases, const std::string& stamp,
                               const EventTable& table, const Settings& settings) {
    RescueResult result;
    for (const RescueBase& base : bases) {
        if (const int err = make_private_folders(base.path)) {
            result.failure = refused(err, base.path);
            continue;
        }
        // Checked after the folder is made, since it may have existed before under another owner
        // or mode.
        if (base.shared && !is_private_folder(base.path)) {
            result.failure = refused(EPERM, base.path);
            continue;
        }
        std::string folder;
        if (const int err = make_new_folder(base.path, stamp, folder)) {
            result.failure = refused(err, base.path);
            continue;
        }
        const SaveResult saved = write_files(folder, table, settings);
        if (saved.status == SaveStatus::saved) {
            result.folder = folder;
            return result;
        }
        ::rmdir(folder.c_str());
        result.failure = saved;
    }
    return result;
}

}  // namespace qv

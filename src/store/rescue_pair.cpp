#include "store/rescue_pair.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "store/posix_file.h"

namespace qv {
namespace {

// Relative paths in the XDG variables are to be ignored.
std::string absolute_env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

// Makes the folder and its missing parents, private to the user; 0 or an errno.
int make_folders(const std::string& path) {
    std::string made;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        made = path.substr(0, slash);
        from = slash + 1;
        if (made.empty()) continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// In the shared temporary folder anyone may have made the name first: it must
// be a real folder of ours that nobody else can write in.
bool is_private_folder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0022) == 0;
}

// A new sub-folder named by the stamp, "-2", "-3"... when two rescues share a second.
int make_new_folder(const std::string& base, const std::string& stamp, std::string& made) {
    for (int n = 1; n < 100; ++n) {
        made = join_path(base, (n == 1 ? stamp : stamp + "-" + std::to_string(n)).c_str());
        if (::mkdir(made.c_str(), 0700) == 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

SaveResult refused(int err, const std::string& path) {
    return {SaveStatus::create_failed, {err, path}, err, SaveStep::create, path};
}

}  // namespace

std::vector<RescueBase> rescue_bases() {
    std::vector<RescueBase> bases;
    if (const std::string state = absolute_env("XDG_STATE_HOME"); !state.empty())
        bases.push_back({join_path(state, "quovarines")});
    if (const std::string home = absolute_env("HOME"); !home.empty())
        bases.push_back({join_path(home, ".local/state/quovarines")});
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
        if (const int err = make_folders(base.path)) {
            result.failure = refused(err, base.path);
            continue;
        }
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

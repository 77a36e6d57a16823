#include "tool/sync/state_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>

#include "files/file_replacement.h"
#include "files/posix_file.h"
#include "store/pair_paths.h"
#include "text/system_reason.h"

namespace qv {
namespace {

constexpr const char* kStatePrefix = "quovarin.sync-";

struct DirClose {
    void operator()(DIR* d) const { ::closedir(d); }
};

std::vector<std::string> state_names(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirClose> dir(::opendir(folder.c_str()));
    if (!dir) return names;
    while (const dirent* d = ::readdir(dir.get())) {
        const std::string name = d->d_name;
        // "quovarin.sync-" and 16 hexadecimal digits, as sync_state_name makes them.
        if (name.starts_with(kStatePrefix) && name.size() == std::string(kStatePrefix).size() + 16)
            names.push_back(name);
    }
    return names;
}

}  // namespace

StateRead read_state(const std::string& path, std::string& text) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return StateRead::absent;
    std::ifstream file(path, std::ios::binary);
    if (!file) return StateRead::unreadable;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) return StateRead::unreadable;
    text = bytes.str();
    return StateRead::read;
}

int write_state(const std::string& path, const std::string& diary_folder, const std::string& text) {
    ReplaceOptions options;
    options.like = PairPaths(diary_folder).data;
    return replace_file(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), options);
}

std::vector<std::string> record_correction_in_states(const std::string& diary_folder,
                                                     const EventKey& was, const EventKey& now) {
    std::vector<std::string> failures;
    const std::string folder = PairPaths(diary_folder).data_dir;
    for (const std::string& name : state_names(folder)) {
        const std::string path = join_path(folder, name.c_str());
        std::string text;
        if (read_state(path, text) != StateRead::read) {
            failures.push_back(name + " : " + read_reason(errno));
            continue;
        }
        StateText parsed = parse_sync_state(text);
        if (!parsed.recognised || !record_correction(parsed.state, was, now)) continue;
        if (const int e = write_state(path, diary_folder, format_sync_state(parsed.state)))
            failures.push_back(name + " : " + write_reason(e));
    }
    return failures;
}

}  // namespace qv

/*
 * Finds, reads and replaces the sync state files kept beside a diary's data file. Reading tells an
 * absent state from an unreadable one, because only the second needs explaining to the user.
 * Recording a correction goes through each state in the folder in turn: read, parse, change, write
 * back. A failure on one file is collected and the others still get their turn.
 */
#include "tool/sync/state_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <span>
#include <utility>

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
    // A folder that cannot be opened counts as one without states.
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

StateRead read_state(const std::string& path, std::string& text, std::string& why) {
    // What is not a regular file is never opened: opening a device can act.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // Kept aside because the lstat below may overwrite errno.
        const int err = errno;
        // stat follows links and lstat does not: only when both fail is there really nothing at
        // this path.
        if (err == ENOENT && ::lstat(path.c_str(), &st) != 0) return StateRead::absent;
        why = read_reason(err);  // a link to nothing is a state made unreadable
        return StateRead::unreadable;
    }
    const char* not_regular = "pas un fichier ordinaire";
    if (!S_ISREG(st.st_mode)) {
        why = not_regular;
        return StateRead::unreadable;
    }
    // Never blocking on a FIFO put there since the look.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // The path may lead to another file than the one looked at above, so type and size are taken
    // again from the open descriptor.
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
        why = read_reason(errno);
        return StateRead::unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = not_regular;
        return StateRead::unreadable;
    }
    if (const int err =
            read_bounded(fd.get(), static_cast<std::size_t>(st.st_size), kMaxStateBytes, text)) {
        why = read_reason(err);
        return StateRead::unreadable;
    }
    if (text.size() > kMaxStateBytes) {
        why = "fichier de plus de 8 Mio (8 388 608 octets)";
        // The caller is not left with part of a state it might parse.
        text.clear();
        return StateRead::unreadable;
    }
    return StateRead::read;
}

int write_state(const std::string& path, const std::string& diary_folder, const std::string& text) {
    ReplaceOptions options;
    // The diary's data file serves as the model for the new file's ownership.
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
        std::string text, why;
        if (read_state(path, text, why) != StateRead::read) {
            failures.push_back(name + " : " + std::move(why));
            continue;
        }
        StateText parsed = parse_sync_state(text);
        // record_correction returning false means there is nothing to write, so that state's file
        // is not touched.
        if (!parsed.recognised || !record_correction(parsed.state, was, now)) continue;
        if (const int e = write_state(path, diary_folder, format_sync_state(parsed.state)))
            failures.push_back(name + " : " + write_reason(e));
    }
    return failures;
}

}  // namespace qv

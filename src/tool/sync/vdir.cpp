#include "tool/sync/vdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "files/digest.h"
#include "files/file_paths.h"
#include "files/posix_file.h"
#include "text/system_reason.h"
#include "tool/calendar_files/file_limit.h"

namespace qv {
namespace {

// The leading dot makes read_vdir skip a temporary; remove_leftovers recognises one by this prefix
// and suffix together.
constexpr const char* kTempPrefix = ".quovarin-";
constexpr const char* kTempSuffix = ".tmp";

std::string path_in(const std::string& folder, const std::string& name) {
    return join_path(folder, name.c_str());
}

FileIdentity identity_of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

struct DirClose {
    void operator()(DIR* d) const { ::closedir(d); }
};

// The bytes of a regular file, or nothing for anything else (never blocking
// on a FIFO, never following a link).
std::optional<std::string> read_item(const std::string& path, int& err, FileIdentity& seen) {
    // A device is never opened: opening some of them acts.
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        err = errno;
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        err = errno == ELOOP ? 0 : errno;
        return std::nullopt;
    }
    if (::fstat(fd.get(), &st) != 0) {
        err = errno;
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    // Taken before the bytes: a write during the read shows as a change.
    seen = identity_of(st);
    // Cut one byte past the import's bound: enough to refuse it, never all of a huge file.
    std::string bytes;
    err =
        read_bounded(fd.get(), static_cast<std::size_t>(st.st_size), kMaxCalendarFileBytes, bytes);
    if (err) return std::nullopt;
    return bytes;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& o) const {
    const auto same = [](const std::timespec& a, const std::timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == o.device && inode == o.inode && size == o.size && same(modified, o.modified) &&
           same(changed, o.changed);
}

VdirListing read_vdir(const std::string& folder) {
    VdirListing out;
    std::unique_ptr<DIR, DirClose> dir(::opendir(folder.c_str()));
    if (!dir) {
        out.error = read_reason(errno);
        return out;
    }
    for (;;) {
        errno = 0;  // readdir says an error only through errno
        const dirent* d = ::readdir(dir.get());
        if (!d && errno == 0) break;
        if (!d) {
            out.error = read_reason(errno);
            return out;
        }
        const std::string name = d->d_name;
        if (name.size() <= 4 || name[0] == '.' || !name.ends_with(".ics")) continue;
        int err = 0;
        FileIdentity seen;
        auto content = read_item(path_in(folder, name), err, seen);
        if (err) {
            out.error = name + " : " + read_reason(err);
            return out;
        }
        out.items.push_back({name, content.value_or(""), content.has_value(), seen});
    }
    std::sort(out.items.begin(), out.items.end(),
              [](const VdirItem& a, const VdirItem& b) { return a.name < b.name; });
    return out;
}

VdirWriter::VdirWriter(std::string folder) : folder_(std::move(folder)) {}

VdirWriter::~VdirWriter() = default;

void VdirWriter::remove_leftovers() {
    std::unique_ptr<DIR, DirClose> dir(::opendir(folder_.c_str()));
    if (!dir) return;
    // Matches by name alone, and this writer's own temporaries carry the same prefix, so the call
    // belongs before the first stage.
    while (const dirent* d = ::readdir(dir.get())) {
        const std::string name = d->d_name;
        if (name.starts_with(kTempPrefix) && name.ends_with(kTempSuffix))
            ::unlink(path_in(folder_, name).c_str());
    }
}

VdirWriter::Expected VdirWriter::expected(const VdirItem& item) {
    return {item.name, item.seen, fnv1a(item.content)};
}

int VdirWriter::stage(const std::string& name, const std::string& content, const VdirItem* was) {
    // One flush of the file system at commit costs far less than one per file.
    ReplaceOptions options;
    options.flush_each = false;
    options.flush_folder = false;
    options.temp_prefix = kTempPrefix + name + ".";
    staged_.emplace_back(path_in(folder_, name), options);
    replaced_.push_back(was ? std::optional(expected(*was)) : std::nullopt);
    return staged_.back().write(
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
}

VdirWriter::Look VdirWriter::look_at(const Expected& was) const {
    const std::string path = path_in(folder_, was.name);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Look::gone : Look::changed;
    if (!S_ISREG(st.st_mode) || !(identity_of(st) == was.seen)) return Look::changed;
    int err = 0;
    FileIdentity now;
    const auto bytes = read_item(path, err, now);
    return bytes && now == was.seen && fnv1a(*bytes) == was.digest ? Look::same : Look::changed;
}

// What remains between the last look and the rename or unlink is the time of
// one system call.
int VdirWriter::commit(std::string& failed_item) {
    FileDescriptor dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return errno;
    if (!staged_.empty()) {
        if (const int err = flush_file_system(folder_)) return err;
    }
    while (!staged_.empty()) {
        const std::string name = base_of(staged_.back().target());
        const std::optional<Expected>& was = replaced_.back();
        // Gone meanwhile is a change too: a deletion elsewhere is not undone.
        if (was && look_at(*was) != Look::same) {
            changed_.push_back(name);
            staged_.back().discard();
        } else if (const int err = staged_.back().commit()) {
            failed_item = name;
            return err;
        }
        staged_.pop_back();
        replaced_.pop_back();
    }
    for (const Expected& r : removed_) {
        const Look look = look_at(r);
        if (look == Look::changed) changed_.push_back(r.name);
        if (look != Look::same) continue;
        if (::unlink(path_in(folder_, r.name).c_str()) != 0 && errno != ENOENT) {
            failed_item = r.name;
            return errno;
        }
    }
    removed_.clear();
    if (::fsync(dir.get()) != 0 && errno != EINVAL) return errno;
    return dir.close();
}

}  // namespace qv

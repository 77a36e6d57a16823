#include "tool/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "store/pair_paths.h"
#include "store/posix_file.h"
#include "store/system_reason.h"

namespace qv {
namespace {

std::string reason(int err) {
    return write_reason(err);
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool is_diary_file(const std::string& folder, const std::string& path) {
    const PairPaths pair(folder);
    const std::string target = follow_links(path);
    return same_file(target, pair.data) || same_file(target, pair.index);
}

// A device, a pipe or a terminal (/dev/stdout, a FIFO) is written to as it is:
// renaming a file over it would replace the device itself.
std::optional<std::string> write_in_place(const std::string& path, const std::string& content) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd.valid()) return reason(errno);
    int err =
        write_full(fd.get(), reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    if (const int closed = fd.close(); !err) err = closed;
    if (err) return reason(err);
    return std::nullopt;
}

std::optional<std::string> replace_file(const std::string& path, const std::string& content) {
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return std::string("c'est un dossier");
        if (!S_ISREG(existing.st_mode)) return write_in_place(path, content);
    }
    const std::string target = follow_links(path);
    const std::string folder = folder_of(target);
    const std::string base = base_of(target);
    std::string temp_name = ".";  // piece by piece: GCC 12 -O3 warns wrongly on "." + base
    temp_name += base;
    temp_name += ".XXXXXX";
    std::string temp = join_path(folder, temp_name.c_str());
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    FileDescriptor fd(::mkstemp(name.data()));
    if (!fd.valid()) return reason(errno);
    temp = name.data();

    // mkstemp makes the file private: give it the old file's mode, or the
    // usual one for a new file.
    struct stat st;
    mode_t mode = 0666;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    int err = ::fchmod(fd.get(), mode) != 0 ? errno : 0;
    if (!err)
        err = write_full(fd.get(), reinterpret_cast<const std::uint8_t*>(content.data()),
                         content.size());
    if (!err && ::fsync(fd.get()) != 0) err = errno;
    if (const int closed = fd.close(); !err) err = closed;
    if (!err && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(temp.c_str());
        return reason(err);
    }
    if (const int synced = sync_folder(folder)) return reason(synced);
    return std::nullopt;
}

}  // namespace qv

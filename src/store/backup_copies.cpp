// The "~" copies kept before a pair is replaced by a renewal, an import or
// another whole change made outside the list screen.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "store/files.h"
#include "store/pair_paths.h"
#include "store/posix_file.h"

namespace qv {
namespace {

// A hard link costs nothing and is the old file itself, since a save never
// writes in place; where links are refused the bytes are copied. 0 or an errno.
int make_copy(const std::string& from, const std::string& temp) {
    if (::link(from.c_str(), temp.c_str()) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in.valid()) return errno;
    FileDescriptor out(::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
    if (!out.valid()) return errno;
    struct stat st;
    if (::fstat(in.get(), &st) == 0) ::fchmod(out.get(), st.st_mode & 0777);
    std::vector<std::uint8_t> buffer(1 << 16);
    int err = 0;
    for (;;) {
        const long n = read_full(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0) break;
        if ((err = write_full(out.get(), buffer.data(), static_cast<std::size_t>(n)))) break;
        if (static_cast<std::size_t>(n) < buffer.size()) break;
    }
    if (!err && ::fsync(out.get()) != 0) err = errno;
    if (const int closed = out.close(); !err) err = closed;
    if (err) ::unlink(temp.c_str());
    return err;
}

// Copies one file as "name~"; a missing file has nothing to keep.
SaveResult keep_copy(const std::string& path, const std::string& dir, const char* name) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return {};
    const std::string backup = path + "~";
    // Appended piece by piece: GCC 12 at -O3 warns wrongly on "." + name (-Wrestrict).
    std::string temp_name = ".";
    temp_name += name;
    temp_name += "~.new";
    const std::string temp = join_path(dir, temp_name.c_str());
    ::unlink(temp.c_str());  // the remains of a copy that was cut short
    if (const int err = make_copy(path, temp)) return {SaveStatus::create_failed, {err, name}};
    if (::rename(temp.c_str(), backup.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return {SaveStatus::create_failed, {err, name}};
    }
    if (const int err = sync_folder(dir)) return {SaveStatus::io_error, {err, name}};
    return {};
}

}  // namespace

SaveResult keep_backup_copies(const std::string& folder) {
    const PairPaths p(folder);
    SaveResult r = keep_copy(p.data, p.data_dir, kDataFileName);
    if (r.status != SaveStatus::saved) return r;
    return keep_copy(p.index, p.index_dir, kIndexFileName);
}

}  // namespace qv

#include "tool/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_replacement.h"
#include "files/posix_file.h"
#include "store/files.h"
#include "store/pair_paths.h"
#include "tool/tool_errors.h"

namespace qv {
namespace {

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool is_diary_file(const std::string& folder, const std::string& path) {
    const PairPaths pair(folder);
    const std::string target = follow_links(path);
    // By name too, so that a file not made yet (a "~" copy, the record of a
    // save) is not taken by an output that would then be replaced by it, or
    // replace it.
    for (const std::string& f :
         {pair.data, pair.index, pair.data_copy, pair.index_copy, pair.record}) {
        if (same_file(target, f)) return true;
        if (base_of(target) == base_of(f) && same_file(folder_of(target), folder_of(f)))
            return true;
    }
    return false;
}

std::string diary_file_refusal(const std::string& path, const char* what) {
    return quoted(path) + " est un fichier du journal (" + kDataFileName + ", " + kIndexFileName +
           ", leurs copies ~ ou la trace d'un enregistrement) : choisissez un autre fichier pour " +
           what;
}

int write_output_file(const std::string& path, const std::string& content) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return EISDIR;
        // A device, a pipe or a terminal (/dev/stdout, a FIFO) is written to as
        // it is: renaming a file over it would replace the device itself.
        if (!S_ISREG(existing.st_mode)) {
            FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
            if (!fd.valid()) return errno;
            const int err = write_full(fd.get(), bytes.data(), bytes.size());
            const int closed = fd.close();
            return err ? err : closed;
        }
    }
    return replace_file(follow_links(path), bytes);
}

}  // namespace qv

#include "files/file_paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "files/posix_file.h"

namespace qv {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit

}  // namespace

// Named after the real file, so two links to one file share its temporaries
// and the next start finds them again.
std::string temp_prefix_of(const std::string& path) {
    // Appended piece by piece: GCC 12 at -O3 sees a false overlap (-Wrestrict) in
    // "." + std::string, even with the dot made a std::string first.
    std::string name = ".";
    name += base_of(path);
    name += ".";
    return name;
}

std::string follow_links(const std::string& path) {
    std::string p = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t n = ::readlink(p.c_str(), target.data(), PATH_MAX);
        if (n <= 0) return p;
        const std::string t(target.data(), static_cast<std::size_t>(n));
        p = t.front() == '/' ? t : join_path(folder_of(p), t.c_str());
    }
    return path;
}

std::string base_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace qv

#include "store/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <sstream>

#include "store/pair_paths.h"

namespace qv {
namespace {

std::vector<std::string> locked_folders(const std::string& folder) {
    const PairPaths p(folder);
    std::vector<std::string> dirs{p.data_dir};
    if (p.index_dir != p.data_dir) dirs.push_back(p.index_dir);
    return dirs;
}

// The process holding a flock on the folder, from the kernel's table of locks:
// lines such as "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF".
std::string holder_of_folder(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) return {};
    std::ostringstream id;
    id << std::hex;
    id.width(2);
    id.fill('0');
    id << major(st.st_dev) << ':';
    id.width(2);
    id << minor(st.st_dev) << ':' << std::dec << st.st_ino;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, inode;
        fields >> number >> kind;
        if (kind == "->") fields >> kind;  // a waiter, listed under its lock
        fields >> mode >> access >> pid >> inode;
        if (kind != "FLOCK" || inode != id.str()) continue;
        std::ifstream comm("/proc/" + pid + "/comm");
        std::string name;
        std::getline(comm, name);
        return name;
    }
    return {};
}

}  // namespace

std::optional<InstanceLock> InstanceLock::acquire(const std::string& folder) {
    std::vector<FileDescriptor> fds;
    for (const std::string& dir : locked_folders(folder)) {
        FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
        fds.push_back(std::move(fd));
    }
    return InstanceLock(std::move(fds));
}

std::string InstanceLock::holder(const std::string& folder) {
    for (const std::string& dir : locked_folders(folder)) {
        if (std::string name = holder_of_folder(dir); !name.empty()) return name;
    }
    return {};
}

}  // namespace qv

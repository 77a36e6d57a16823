#include "store/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

// 0 with the lock of every folder in `fds`, else the errno of the first refusal.
int try_lock(const std::vector<std::string>& dirs, std::vector<FileDescriptor>& fds,
             std::string& refused_dir) {
    fds.clear();
    for (const std::string& dir : dirs) {
        FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            refused_dir = dir;
            return errno;
        }
        fds.push_back(std::move(fd));
    }
    return 0;
}

// A holder gone between the refusal and the look at the table of locks
// leaves no name: the lock is free again, or taken by another newcomer.
constexpr int kLockAttempts = 20;
constexpr useconds_t kLockRetryPause = 5000;

}  // namespace

std::optional<InstanceLock> InstanceLock::acquire(const std::string& folder, LockRefusal& refusal) {
    const std::vector<std::string> dirs = locked_folders(folder);
    std::vector<FileDescriptor> fds;
    for (int attempt = 1;; ++attempt) {
        std::string dir;
        refusal = {try_lock(dirs, fds, dir), {}};
        if (!refusal.error) return InstanceLock(std::move(fds));
        if (refusal.error != EWOULDBLOCK) return std::nullopt;
        refusal.holder = holder_of_folder(dir);
        if (!refusal.holder.empty() || attempt == kLockAttempts) return std::nullopt;
        ::usleep(kLockRetryPause);
    }
}

}  // namespace qv

// Keeps a second copy of the program out of a folder while one runs there:
// an exclusive lock on the folder itself, which the system drops when the
// process ends, however it ends, and which leaves no file behind. When the
// pair's names are links, the folders of the real files are locked, so every
// way to the same diary meets the same lock.
#pragma once

#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/posix_file.h"

namespace qv {

// Why the lock was not had.
struct LockRefusal {
    int error = 0;       // EWOULDBLOCK: another process holds it; else the errno of the check
    std::string holder;  // then its command name ("quovarin", "quovarin-outil"), empty if untold
    bool busy() const { return error == EWOULDBLOCK; }
};

class InstanceLock {
  public:
    // The lock, or nothing and the reason. A holder that ends while it is
    // named is waited for a moment and the lock taken after all.
    static std::optional<InstanceLock> acquire(const std::string& folder, LockRefusal& refusal);
    static std::optional<InstanceLock> acquire(const std::string& folder) {
        LockRefusal ignored;
        return acquire(folder, ignored);
    }

  private:
    explicit InstanceLock(std::vector<FileDescriptor> fds) : fds_(std::move(fds)) {}
    std::vector<FileDescriptor> fds_;  // closing them releases the lock
};

}  // namespace qv

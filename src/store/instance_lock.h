// Keeps a second copy of the program out of a folder while one runs there:
// an exclusive lock on the folder itself, which the system drops when the
// process ends, however it ends, and which leaves no file behind. When the
// pair's names are links, the folders of the real files are locked, so every
// way to the same diary meets the same lock.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/posix_file.h"

namespace qv {

class InstanceLock {
  public:
    // The lock, or nothing when another process holds it or a folder cannot be opened.
    static std::optional<InstanceLock> acquire(const std::string& folder);

    // The command name of the process that holds the lock of `folder`
    // ("quovarin", "quovarin-outil"), or empty when it cannot be told.
    static std::string holder(const std::string& folder);

  private:
    explicit InstanceLock(std::vector<FileDescriptor> fds) : fds_(std::move(fds)) {}
    std::vector<FileDescriptor> fds_;  // closing them releases the lock
};

}  // namespace qv

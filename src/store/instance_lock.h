// Keeps a second copy of the program out of a folder while one runs there:
// an exclusive lock on the folder itself, which the system drops when the
// process ends, however it ends, and which leaves no file behind.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "store/posix_file.h"

namespace qv {

class InstanceLock {
  public:
    // The lock, or nothing when another process holds it or the folder cannot be opened.
    static std::optional<InstanceLock> acquire(const std::string& folder);

  private:
    explicit InstanceLock(FileDescriptor fd) : fd_(std::move(fd)) {}
    FileDescriptor fd_;  // closing it releases the lock
};

}  // namespace qv

// Keeps a second instance out of a folder while the first one runs.
#pragma once

#include <optional>
#include <string>

namespace qv {

class InstanceLock {
  public:
    // The lock of the folder, or nothing when another process holds it.
    static std::optional<InstanceLock> acquire(const std::string& folder);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    ~InstanceLock();

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace qv

#include "store/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>

namespace qv {

std::optional<InstanceLock> InstanceLock::acquire(const std::string& folder) {
    FileDescriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
    return InstanceLock(std::move(fd));
}

}  // namespace qv

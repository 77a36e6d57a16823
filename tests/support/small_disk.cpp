/*
 * Mounts a tmpfs over the folder and remembers whether that worked, so the destructor detaches
 * only what was mounted here.
 */
#include "support/small_disk.h"

#include <sys/mount.h>
#include <sys/stat.h>

namespace qv::test {

SmallDisk::SmallDisk(const std::string& path, const std::string& options) : path_(path) {
    ::mkdir(path.c_str(), 0777);  // or there already
    mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
}

}  // namespace qv::test

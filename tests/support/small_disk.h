// A small file system of its own (tmpfs) over a folder, where root may mount
// one; removed after. Tests of full disks skip where it cannot be mounted.
#pragma once

#include <string>

namespace qv::test {

class SmallDisk {
  public:
    // `options` as mount(8) takes them: "size=400k,nr_inodes=100".
    SmallDisk(const std::string& path, const std::string& options);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }

  private:
    std::string path_;
    bool mounted_ = false;
};

}  // namespace qv::test

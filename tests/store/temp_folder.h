// A fresh folder for file tests, removed with its content afterwards, and
// helpers to read and write whole files as bytes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

  private:
    std::string path_;
};

Bytes read_bytes(const std::string& path);
void write_bytes(const std::string& path, const Bytes& bytes);

// Runs f in a child process, without root's right to write anything when the
// tests run as root, and gives back f's result (0..255), or -1 when the child
// did not end normally.
int run_in_child(const std::function<int()>& f, bool unprivileged = false);

}  // namespace qv::test

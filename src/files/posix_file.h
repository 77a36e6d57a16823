// Thin wrappers over descriptors: closing on scope exit, and reads and writes
// that carry on after interrupted or partial transfers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    // Closes now; 0, or the errno of the failed close.
    int close();

  private:
    int fd_;
};

// Reads until `size` bytes are in or the file ends; the bytes read, or -1 with errno set.
long read_full(int fd, std::uint8_t* data, std::size_t size);
// The bytes of `fd` to its end, or its first `most` + 1 when it holds more,
// which tells a file over the bound without reading it all; `hint` (its size
// as seen) saves regrowing. 0, or the errno of the read that failed.
int read_bounded(int fd, std::size_t hint, std::size_t most, std::string& bytes);
// Writes all `size` bytes; 0, or the errno of the write that failed.
int write_full(int fd, const std::uint8_t* data, std::size_t size);

std::string join_path(const std::string& folder, const char* name);

// Makes the folder and its missing parents, private to the user (mode 0700),
// each flushed in its parent: 0, or the errno of the step that failed
// (ENOTDIR when the path is no folder).
int make_private_folders(const std::string& path);

// Flushes a folder after a rename in it: 0, or the errno of the failed flush.
// File systems that cannot flush a folder say EINVAL: nothing to do there.
int sync_folder(const std::string& folder);

}  // namespace qv

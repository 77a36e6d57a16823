/*
 * Owns descriptors and carries out the system calls that reading, writing and folder creation rest
 * on. FileDescriptor keeps at most one open descriptor, with -1 for none. Apart from read_full,
 * which answers with a count, the calls that can fail hand back 0 or an errno, so a caller can
 * pass the value straight up. read_bounded grows its buffer around read_full, and
 * make_private_folders calls sync_folder after each folder it creates.
 */
#include "files/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/file_paths.h"

namespace qv {

// The descriptor held so far is closed first and the result of that close is dropped; a caller who
// needs it calls close() beforehand. The self check keeps a move onto itself from closing the
// descriptor.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    close();
}

// Ownership passes to the caller: with fd_ at -1 the destructor closes nothing.
int FileDescriptor::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

int FileDescriptor::close() {
    if (fd_ < 0) return 0;
    // The descriptor is gone after close even when it reports an error: never retry.
    const int rc = ::close(release());
    return rc == 0 ? 0 : errno;
}

long read_full(int fd, std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

int read_bounded(int fd, std::size_t hint, std::size_t most, std::string& bytes) {
    // One byte more than its size: a file that grew meanwhile is read on.
    std::size_t had = 0;
    // With hint 10 and most 100 the sizes tried are 11, 22, 44, 88 and 101. A read that falls
    // short of `want` has met the end of the file.
    for (std::size_t want = std::min(hint, most) + 1;; want = std::min(2 * want, most + 1)) {
        bytes.resize(want);
        const long n =
            read_full(fd, reinterpret_cast<std::uint8_t*>(bytes.data()) + had, want - had);
        if (n < 0) {
            bytes.clear();
            return errno;
        }
        had += static_cast<std::size_t>(n);
        if (had < want || want == most + 1) {
            bytes.resize(had);
            return 0;
        }
    }
}

int write_full(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing and reports no error would keep this loop turning forever, so
        // it counts as a full disk.
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

std::string join_path(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Works from the left: "a/b" makes "a", then "a/b". The empty piece before a leading slash is
// skipped.
int make_private_folders(const std::string& path) {
    std::string made;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        made = path.substr(0, slash);
        from = slash + 1;
        if (made.empty()) continue;
        if (::mkdir(made.c_str(), 0700) == 0) {
            // A folder made is kept only once its parent is flushed.
            if (const int err = sync_folder(folder_of(made))) return err;
        } else if (errno != EEXIST) {
            return errno;
        }
    }
    // EEXIST is also what mkdir says when a plain file has the name, so the finished path is
    // looked at once more.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int sync_folder(const std::string& folder) {
    FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return errno;
    if (::fsync(dir.get()) != 0 && errno != EINVAL) return errno;
    return dir.close();
}

}  // namespace qv

/*
 * Gives file tests a folder of their own, whole-file reading and writing that throws on failure,
 * and a way to run code in a forked child. The folder is open to all users because that child may
 * have given up root, and file permissions do not hold root back.
 */
#include "store/temp_folder.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qv::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-store-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // Reachable by the unprivileged user of run_in_child.
    std::filesystem::permissions(path_, std::filesystem::perms::all);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // A test may have taken rights away from the folder, which would stop the removal. The
    // error_code forms keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::all, ec);
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

int run_in_child(const std::function<int()>& f, bool unprivileged) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    // The child leaves by _exit, so it runs no destructors or exit handlers: the folder stays for
    // the parent, and buffered output is not written twice.
    if (pid == 0) {
        if (unprivileged && ::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // The user goes last: once setuid has given up root, the groups can no longer be
            // changed.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(254);
        }
        ::_exit(f());
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so only EINTR tries again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qv::test

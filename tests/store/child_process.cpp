/*
 * Runs a function in a forked child and hands its result back through the exit status.
 */
#include "store/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "files/child_exit.h"

namespace qv::test {

int run_in_child(const std::function<int()>& f, bool unprivileged) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (unprivileged && ::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // The groups must be dropped before the user: after setuid the child is no longer root
            // and could not change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                qv::end_child(254);
        }
        qv::end_child(f());
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qv::test

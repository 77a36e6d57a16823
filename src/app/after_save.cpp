/*
 * Starts a shell command by forking twice. The first child forks the process that becomes the
 * shell and ends at once, so the caller's wait is short and the shell runs on without a parent to
 * collect it. The configuration is judged before the first fork, and a refusal comes back as text
 * for the caller to print.
 */
#include "app/after_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>

#include "config/user_config.h"
#include "files/child_exit.h"

namespace qv {
namespace {

// In the grandchild, which nobody waits for: the system reaps it.
[[noreturn]] void exec_detached(const std::string& command, const std::string& folder) {
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    ::close_range(3, ~0U, 0);
    // Ignored signals and the signal mask both survive exec, and main ignores SIGXFSZ; without
    // these resets the user's command would inherit them.
    std::signal(SIGXFSZ, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    char full[PATH_MAX];
    if (::chdir(folder.c_str()) == 0 && ::getcwd(full, sizeof full) != nullptr)
        ::setenv("QUOVARIN_DOSSIER", full, 1);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    end_child(127);
}

}  // namespace

std::string start_after_save_command(const std::string& folder) {
    const UserConfig config = read_user_config();
    // Tested before the trust check, so a doubtful configuration that names no command gives no
    // message.
    if (!config.after_save || config.after_save->value.empty()) return "";
    if (!config.untrusted.empty())
        return "quovarin : apres_enregistrement non lancé : " + config.untrusted +
               " appartient à un autre ou peut être modifié par d'autres (chmod go-w).\n";
    const pid_t child = ::fork();
    if (child < 0)
        return "quovarin : apres_enregistrement non lancé : le système refuse un processus de "
               "plus.\n";
    if (child == 0) {
        if (::fork() == 0) exec_detached(config.after_save->value, folder);
        end_child(0);
    }
    ::waitpid(child, nullptr, 0);
    return "";
}

}  // namespace qv

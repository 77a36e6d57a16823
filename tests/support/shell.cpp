/*
 * Collects the command's standard output up to its end before pclose waits for it, so a long
 * output cannot block the command.
 */
#include "support/shell.h"

#include <sys/wait.h>

#include <cstdio>

namespace qv::test {

ShellRun run_shell(const std::string& command) {
    ShellRun r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace qv::test

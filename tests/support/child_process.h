// Running part of a test, or a command line, in a child process.
#pragma once

#include <functional>
#include <string>

namespace qv::test {

// Runs f in a child process and gives back f's result (0..255), or -1 when the
// child did not end normally. Unprivileged: when the tests run as root, the
// child runs as nobody, so that file permissions bind it.
int run_in_child(const std::function<int()>& f, bool unprivileged = false);

struct ShellRun {
    int status = -1;  // -1 when it did not exit
    std::string out;
};

// A command line run by /bin/sh: its exit status and what it wrote on standard output.
ShellRun run_shell(const std::string& command);

}  // namespace qv::test

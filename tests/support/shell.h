// A command line run by /bin/sh: its exit status and what it wrote on standard output.
#pragma once

#include <string>

namespace qv::test {

struct ShellRun {
    int status = -1;  // -1 when it did not exit
    std::string out;
};

ShellRun run_shell(const std::string& command);

}  // namespace qv::test

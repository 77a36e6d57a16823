// quovarin: the events diary, started as "quovarin C" or "quovarin N".
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/after_save.h"
#include "app/program.h"
#include "console/console.h"
#include "console/terminal/terminal_backend.h"

int main(int argc, char** argv) {
    // Past a file-size limit a write must fail (and be reported), not kill us mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    qv::TerminalBackend terminal;
    qv::Console console(terminal);
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = 0;
    qv::ProgramEnd end;
    try {
        status = qv::run_program(console, args, ".", &end);
    } catch (const qv::ProgramExit& exit) {
        status = exit.status;
    }
    console.finish(status);
    std::fputs(terminal.for_terminal(end.message).c_str(), stderr);
    // Lock released and terminal restored: the user's sync may now take the diary.
    if (end.pair_replaced)
        std::fputs(terminal.for_terminal(qv::start_after_save_command(".")).c_str(), stderr);
    return status;
}

// quovarin: the events diary, started as "quovarin C" or "quovarin N".
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/after_save.h"
#include "app/command_line.h"
#include "app/program.h"
#include "console/console.h"
#include "console/terminal/terminal_backend.h"
#include "store/pair_location.h"

int main(int argc, char** argv) {
    // Past a file-size limit a write must fail (and be reported), not kill us mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    qv::TerminalBackend terminal;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto answer = qv::command_line_answer(args)) {
        std::fputs(terminal.for_terminal(*answer).c_str(), stdout);
        return 0;
    }
    // The companion's folder, so that a configured user has one diary; the
    // usage lines come first, whatever the configuration.
    const qv::PairLocation location = qv::locate_pair();
    std::string notes;
    for (const std::string& p : location.problems) notes += "quovarin : note : " + p + "\n";
    if (qv::parse_mode(args)) {
        if (const std::string problem = qv::location_problem(location, true); !problem.empty()) {
            std::fputs(terminal.for_terminal(notes + "quovarin : " + problem + ".\n").c_str(),
                       stderr);
            return 1;
        }
    }
    const std::string& folder = location.folder;
    qv::Console console(terminal);
    int status = 0;
    qv::ProgramEnd end;
    try {
        status = qv::run_program(console, args, folder, &end);
    } catch (const qv::ProgramExit& exit) {
        status = exit.status;
    }
    console.finish(status);
    std::fputs(terminal.for_terminal(notes + end.message).c_str(), stderr);
    // Lock released and terminal restored: the user's sync may now take the diary.
    if (end.pair_replaced)
        std::fputs(terminal.for_terminal(qv::start_after_save_command(folder)).c_str(), stderr);
    return status;
}

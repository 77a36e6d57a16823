// The program from its command line to its end.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace qv {

// Runs the diary on the files of `folder`; returns the exit status (or ends
// through ProgramExit). `after_exit` receives what is to be written on standard
// error once the terminal is restored.
int run_program(Console& console, const std::vector<std::string>& args,
                const std::string& folder = ".", std::string* after_exit = nullptr);

}  // namespace qv

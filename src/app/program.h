// The program from its command line to its end.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace qv {

// What is left to do once the terminal is restored.
struct ProgramEnd {
    std::string message;         // for standard error
    bool pair_replaced = false;  // a save, F10 or the first run's creation replaced the pair
};

// Runs the diary on the files of `folder`; returns the exit status (or ends
// through ProgramExit). `end`, when given, is filled however the program ends.
int run_program(Console& console, const std::vector<std::string>& args,
                const std::string& folder = ".", ProgramEnd* end = nullptr);

}  // namespace qv

// quovarin-outil: the diary's events without its screen.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tool/tool_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Colours only on a terminal, and never when NO_COLOR is set to anything.
    const char* no_color = std::getenv("NO_COLOR");
    const bool colour = ::isatty(STDOUT_FILENO) == 1 && !(no_color && *no_color);
    return qv::run_tool(args, {std::cin, std::cout, std::cerr, colour});
}

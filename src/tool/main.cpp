// quovarin-outil: the diary's events without its screen (agenda, export, import).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tool/run_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return qv::run_tool(args, {std::cin, std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1});
}

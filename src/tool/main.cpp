// quovarin-outil: the diary's events without its screen (agenda, export, import).
#include <unistd.h>

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "tool/run_tool.h"

int main(int argc, char** argv) {
    // Only the character set: numbers and dates keep the forms scripts read.
    std::setlocale(LC_CTYPE, "");
    std::vector<std::string> args(argv + 1, argv + argc);
    return qv::run_tool(args, {std::cin, std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1,
                               qv::LocaleCharset::of_locale()});
}

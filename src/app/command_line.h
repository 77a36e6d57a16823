// The single parameter that chooses the display mode.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"

namespace qv {

// true for "C"/"c" (critical mode), false for "N"/"n", nothing otherwise.
std::optional<bool> parse_mode(const std::vector<std::string>& args);

// The four usage lines, written on the console.
void write_usage(Console& console);

// The UTF-8 text that "--help" or "--version", given alone, prints on
// standard output instead of starting; nothing for any other command line.
std::optional<std::string> command_line_answer(const std::vector<std::string>& args);

}  // namespace qv

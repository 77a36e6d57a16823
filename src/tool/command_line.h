// The command line of quovarin-outil, read by the verb table.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "tool/tool_options.h"

namespace qv {

struct HelpAsked {
    std::string verb;  // empty: the general help
};
struct VersionAsked {};

// Options may come before or after the verb, "--name value" or
// "--name=value"; after the verb, "--" makes every later word an operand.
std::variant<ToolOptions, HelpAsked, VersionAsked, UsageError> parse_tool_options(
    const std::vector<std::string>& args);

}  // namespace qv

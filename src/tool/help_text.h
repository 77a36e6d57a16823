// The companion's help, written from the verb table.
#pragma once

#include <string>

#include "tool/verb_table.h"

namespace qv {

// Every verb and option.
std::string tool_help();

// One verb's usage, what it does and the options that apply to it.
std::string verb_help(const VerbEntry& verb);

extern const char* const kToolVersion;

}  // namespace qv

// What the companion's commands print.
#pragma once

#include <iosfwd>
#include <string>

#include "tool/output/tool_streams.h"

namespace qv {

// Colours on a terminal, unless NO_COLOR is set to anything but the empty value.
bool colour_wanted(const ToolStreams& io);

// "quovarin-outil : note : …" on standard error: what was changed or left out.
void note(std::ostream& err, const std::string& what);

}  // namespace qv

// What the companion's commands print.
#pragma once

#include <iosfwd>
#include <string>

#include "tool/output/tool_streams.h"

namespace qv {

// Whether NO_COLOR is set to anything but the empty value.
bool no_colour_asked();
// Colours on a terminal, unless NO_COLOR asks for none.
bool colour_wanted(const ToolStreams& io);

// What a verb makes, on standard output when `path` is empty, else replacing
// that file whole; a Failure names the file when it could not be replaced.
void write_output(const std::string& path, const std::string& content, ToolStreams& io);

}  // namespace qv

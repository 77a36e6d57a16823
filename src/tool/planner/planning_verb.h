// planning: the year or a run of months as a PDF, an HTML page or a grid for
// the terminal. Returns the exit status, throws Failure (status 1).
#pragma once

#include "tool/tool_command.h"
#include "tool/tool_options.h"

namespace qv {

int make_planning(const ToolOptions& o, ToolStreams& io);

}  // namespace qv

// quovarin-outil from its command line to its exit status.
#pragma once

#include <string>
#include <vector>

#include "tool/output/tool_streams.h"

namespace qv {

// 0 on success, 1 on a failure (a message on err), 2 on bad usage, 3 when a
// sync kept both versions of events changed on both sides, 75 when a sync
// found the diary in use.
int run_tool(const std::vector<std::string>& args, ToolStreams io);

}  // namespace qv

// rappels: a desktop notification for each event of the critical window,
// once a day.
#pragma once

#include "tool/tool_command.h"
#include "tool/tool_options.h"

namespace qv {

// 0 when everything due was sent or nothing was due; throws Failure when the
// bus, the service or the state refused.
int send_reminders(const ToolOptions& o, ToolStreams& io);

}  // namespace qv

// rappels: a desktop notification for each event of the critical window,
// once a day.
#pragma once

#include "tool/output/tool_streams.h"
#include "tool/verbs/tool_options.h"

namespace qv {

// 0 when everything due was sent or nothing was due; throws Failure when the
// bus, the service or the state refused.
int send_reminders(const ToolOptions& o, ToolStreams& io);

}  // namespace qv

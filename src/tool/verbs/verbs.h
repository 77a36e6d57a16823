// The companion's verbs, one file each. Each returns the exit status, throws
// Failure (status 1) or UsageError (status 2).
#pragma once

#include "tool/output/tool_streams.h"
#include "tool/verbs/tool_options.h"

namespace qv {

int agenda(const ToolOptions& o, ToolStreams& io);
int export_events(const ToolOptions& o, ToolStreams& io);
int import_events(const ToolOptions& o, ToolStreams& io);
int add_event(const ToolOptions& o, ToolStreams& io);
int list_events(const ToolOptions& o, ToolStreams& io);
int search_events(const ToolOptions& o, ToolStreams& io);  // 1 when nothing matches
int delete_events(const ToolOptions& o, ToolStreams& io);
int change_event(const ToolOptions& o, ToolStreams& io);
int sync_events(const ToolOptions& o, ToolStreams& io);  // 3 when both versions were kept
int create_diary(const ToolOptions& o, ToolStreams& io);
int planning(const ToolOptions& o, ToolStreams& io);

}  // namespace qv

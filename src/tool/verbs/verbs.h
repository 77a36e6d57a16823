// The companion's verbs, one file each. Each checks its options and reads
// what it needs, then returns its work on the diary, which returns the exit
// status; both throw Failure (status 1) or UsageError (status 2).
#pragma once

#include "tool/output/tool_streams.h"
#include "tool/tool_options.h"
#include "tool/verb_work.h"

namespace qv {

VerbWork agenda(const ToolOptions& o, ToolStreams& io);
VerbWork export_events(const ToolOptions& o, ToolStreams& io);
VerbWork import_events(const ToolOptions& o, ToolStreams& io);
VerbWork add_event(const ToolOptions& o, ToolStreams& io);
VerbWork list_events(const ToolOptions& o, ToolStreams& io);
VerbWork search_events(const ToolOptions& o, ToolStreams& io);  // 1 when nothing matches
VerbWork delete_events(const ToolOptions& o, ToolStreams& io);
VerbWork change_event(const ToolOptions& o, ToolStreams& io);
VerbWork sync_events(const ToolOptions& o, ToolStreams& io);  // 3 when both versions were kept
VerbWork create_diary(const ToolOptions& o, ToolStreams& io);
VerbWork send_reminders(const ToolOptions& o, ToolStreams& io);
VerbWork planning(const ToolOptions& o, ToolStreams& io);

// Whether what these write on standard output is UTF-8 whatever the locale.
bool export_writes_utf8(const ToolOptions& o);
bool planning_writes_utf8(const ToolOptions& o);

}  // namespace qv

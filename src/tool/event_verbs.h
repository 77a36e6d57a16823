// The commands a script uses to change and read the diary one event at a
// time: ajouter, liste, chercher, supprimer. Each returns the exit status,
// throws Failure (status 1) or UsageError (status 2).
#pragma once

#include "tool/tool_command.h"
#include "tool/tool_options.h"

namespace qv {

int add_event(const ToolOptions& o, ToolStreams& io);
int list_events(const ToolOptions& o, ToolStreams& io);
int search_events(const ToolOptions& o, ToolStreams& io);  // 1 when nothing matches
int delete_events(const ToolOptions& o, ToolStreams& io);
int create_diary(const ToolOptions& o, ToolStreams& io);  // creer

}  // namespace qv

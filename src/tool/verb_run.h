// One verb run from its checks to its save, with the diary opened as its
// entry asks: read, locked and loaded to change, or made anew.
#pragma once

#include "tool/output/tool_streams.h"
#include "tool/tool_options.h"
#include "tool/verb_table.h"

namespace qv {

// The verb's exit status; `committed` is set once the pair was replaced, so
// that what fails after it is not taken for a change not made.
int run_verb(const VerbEntry& verb, const ToolOptions& o, ToolStreams& io, bool& committed);

}  // namespace qv

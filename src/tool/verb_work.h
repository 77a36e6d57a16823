// A verb in two steps: what it checks and reads before the diary is opened,
// then its work on the diary that run_tool opened as the verb's entry asks.
#pragma once

#include <functional>
#include <string>

#include "store/event_record.h"
#include "store/settings.h"
#include "tool/output/tool_streams.h"
#include "tool/tool_options.h"

namespace qv {

// What a verb needs of the diary.
enum class DiaryAccess {
    read,    // loaded read-only: a save may be running meanwhile
    change,  // locked, loaded for writing (read-only on a trial run), saved when changed
    create,  // the folder made if need be, locked, a new pair to save in it
};

// The diary as a verb's work finds it.
struct VerbDiary {
    const std::string& folder;
    EventTable& table;
    Settings& settings;
    // The work changed the table or the settings: they are saved after it.
    bool changed = false;
    // Saves at once, for a work that goes on once the pair is replaced; a
    // Failure ending with `refused` when nothing was saved.
    std::function<void(const std::string& refused)> save;
};

// The work, run once the diary is open; returns the exit status. What it
// writes on standard output is shown once its change is saved.
using VerbWork = std::function<int(VerbDiary&, ToolStreams&)>;

}  // namespace qv

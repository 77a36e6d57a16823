// Where a table goes when its own folder refuses it and nobody is there to be
// asked: a new folder that holds it as a complete pair, for the user to copy back.
#pragma once

#include <string>
#include <vector>

#include "store/event_record.h"
#include "store/files.h"
#include "store/settings.h"

namespace qv {

struct RescueBase {
    std::string path;
    bool shared = false;  // in a folder where anyone may create names first
};

// The folders that may take a rescue, best first: $XDG_STATE_HOME/quovarines,
// ~/.local/state/quovarines, then "quovarines-UID" in the system's temporary folder.
std::vector<RescueBase> rescue_bases();

struct RescueResult {
    std::string folder;  // where the pair was written; empty when no base took it
    SaveResult failure;  // the last refusal, when none did
};

// Writes the pair into a new sub-folder named `stamp` (date and time) of the
// first base that takes it, the base made as needed.
RescueResult write_rescue_pair(const std::vector<RescueBase>& bases, const std::string& stamp,
                               const EventTable& table, const Settings& settings);

}  // namespace qv

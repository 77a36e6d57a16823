// quovarin-outil sync: the diary and a vdir brought to the same events.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "dates/civil_date.h"
#include "store/event_record.h"

namespace qv {

struct SyncRun {
    std::string diary_folder;
    std::string vdir;
    CivilDate today;
    bool dry_run = false;
    // Saves the table, through the companion's one way to save; throws when
    // nothing was saved.
    std::function<void()> save_diary;
};

struct SyncOutcome {
    std::optional<std::string> failure;  // nothing was changed, or what was is named
    int conflicts = 0;
};

// Works on the table loaded from the diary's folder, whose lock the caller
// holds; saves it through `run.save_diary` when it changes. Messages and reports go to `err`, the
// summary or the plan of a trial run to `out`.
SyncOutcome sync_with_vdir(const SyncRun& run, EventTable& table, std::ostream& out,
                           std::ostream& err);

}  // namespace qv

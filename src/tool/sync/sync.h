// quovarin-outil sync: the diary and a vdir brought to the same events.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "dates/civil_date.h"
#include "store/event_record.h"
#include "store/settings.h"

namespace qv {

struct SyncRun {
    std::string diary_folder;
    std::string vdir;
    CivilDate today;
    bool dry_run = false;
};

struct SyncOutcome {
    std::optional<std::string> failure;  // nothing was changed, or what was is named
    int conflicts = 0;
};

// Works on the table loaded from the diary's folder, whose lock the caller
// holds; saves it when it changes. Messages and reports go to `err`, the
// summary or the plan of a trial run to `out`.
SyncOutcome sync_with_vdir(const SyncRun& run, EventTable& table, const Settings& settings,
                           std::ostream& out, std::ostream& err);

}  // namespace qv

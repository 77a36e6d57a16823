// What a sync of the diary with a vdir changes on each side, worked out from
// the table, the vdir's items and the state the last sync left; nothing is
// written here.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "dates/civil_date.h"
#include "store/event_record.h"
#include "tool/sync/sync_state.h"
#include "tool/sync/vdir.h"

namespace qv {

struct SyncInput {
    const EventTable& table;
    const SyncState& state;  // an empty one for a first sync
    const std::vector<VdirItem>& items;
    CivilDate today;
    std::time_t stamp = 0;                 // DTSTAMP of the files written
    std::function<std::string()> new_uid;  // may repeat: names in use are skipped
};

struct DiaryAddition {
    EventRecord event;
    std::string file;  // where it comes from
    bool conflict = false;
};

struct DiaryReplacement {
    int slot = 0;
    EventRecord event;  // the file's version
    std::string file;
};

struct DiaryDeletion {
    int slot = 0;
    std::string file;
};

struct FileWrite {
    std::string name, content;
    std::string what;  // the event, for the user
    bool replaces = false;
};

struct FileRemoval {
    std::string name, what;
};

struct SyncPlan {
    std::vector<DiaryAddition> added;
    std::vector<DiaryReplacement> replaced;
    std::vector<DiaryDeletion> deleted;
    std::vector<FileWrite> written;
    std::vector<FileRemoval> removed;
    SyncState state;                     // to be kept once all the rest is done
    std::vector<std::string> conflicts;  // for the user, one line each
    std::vector<std::string> notes;

    bool diary_changes() const { return !added.empty() || !replaced.empty() || !deleted.empty(); }
    // Events in use once the plan is applied.
    int final_count(int event_count) const {
        return event_count + static_cast<int>(added.size()) - static_cast<int>(deleted.size());
    }
};

SyncPlan plan_sync(const SyncInput& in);

// Applies the diary's side of the plan to the table: deletions, then
// additions, then a sort. The caller has checked that the additions fit.
void apply_to_table(const SyncPlan& plan, EventTable& table);

// "12/05/2026 Texte", for messages and the plan shown by a trial run.
std::string describe(const EventRecord& rec);

}  // namespace qv

// sync: the events and a vdir folder brought together, both ways.
#include "tool/sync/sync.h"

#include <optional>

#include "store/instance_lock.h"
#include "tool/events/diary_files.h"
#include "tool/verbs/verbs.h"

namespace qv {

int sync_events(const ToolOptions& o, ToolStreams& io) {
    constexpr int kConflicts = 3;
    const std::string& vdir = o.operands.at(0);
    if (vdir.empty()) throw UsageError{"sync attend un seul dossier vdir"};
    std::optional<InstanceLock> lock;
    try {
        lock.emplace(lock_for_change(o.folder, "rien n'a été synchronisé", kDiaryBusy));
    } catch (const Failure& f) {
        // A timer meeting an open diary skips this run; the next one catches up.
        if (f.status == kDiaryBusy && o.only_if_free) return kDiaryBusy;
        throw;
    }
    Loaded l = load(o.folder, !o.dry_run, &io.err);
    const SyncOutcome r = sync_with_vdir({o.folder, vdir, today_of(o), o.dry_run}, *l.table,
                                         l.settings, io.out, io.err);
    if (r.failure) throw Failure{*r.failure};
    return r.conflicts > 0 ? kConflicts : 0;
}

}  // namespace qv

// sync: the events and a vdir folder brought together, both ways.
#include "tool/sync/sync.h"

#include "tool/tool_errors.h"
#include "tool/verbs/verbs.h"

namespace qv {

VerbWork sync_events(const ToolOptions& o, ToolStreams&) {
    if (o.operands.at(0).empty()) throw UsageError{"sync attend un seul dossier vdir"};
    return [&o](VerbDiary& d, ToolStreams& io) {
        constexpr int kConflicts = 3;
        SyncRun run{o.folder, o.operands.at(0), today_of(o), o.dry_run, {}};
        // The vdir is written by then: what the diary misses, the next sync brings.
        run.save_diary = [&d] {
            d.save("l'agenda n'a pas été modifié, la prochaine synchronisation reprendra");
        };
        const SyncOutcome r = sync_with_vdir(run, d.table, io.out, io.err);
        if (r.failure) throw Failure{*r.failure};
        return r.conflicts > 0 ? kConflicts : 0;
    };
}

}  // namespace qv

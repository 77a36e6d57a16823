#include "tool/verb_run.h"

#include <optional>
#include <ostream>
#include <sstream>

#include "store/instance_lock.h"
#include "tool/events/diary_files.h"
#include "tool/tool_errors.h"

namespace qv {
namespace {

int run_reader(const VerbWork& work, const ToolOptions& o, ToolStreams& io) {
    Loaded l = load(o.folder, false);
    VerbDiary diary{o.folder, *l.table, l.settings, false, {}};
    return work(diary, io);
}

// The lock of a verb that writes; none when the diary is busy and --si-libre
// asks to skip this run quietly.
std::optional<InstanceLock> lock_to_write(const VerbEntry& verb, const ToolOptions& o) {
    if (verb.access == DiaryAccess::create) make_diary_folder(o.folder, verb.refused);
    try {
        return lock_for_change(o.folder, verb.refused, verb.busy_status);
    } catch (const Failure& f) {
        // A timer meeting an open diary skips this run; the next one catches up.
        if (f.status == kDiaryBusy && o.only_if_free) return std::nullopt;
        throw;
    }
}

int run_writer(const VerbEntry& verb, const VerbWork& work, const ToolOptions& o, ToolStreams& io,
               bool& committed) {
    const std::optional<InstanceLock> lock = lock_to_write(verb, o);
    if (!lock) return kDiaryBusy;
    const bool creating = verb.access == DiaryAccess::create;
    Loaded l = creating ? new_pair(o.folder, verb.refused) : load(o.folder, !o.dry_run, &io.err);
    VerbDiary diary{o.folder, *l.table, l.settings, false, {}};
    diary.save = [&](const std::string& refused) {
        if (o.dry_run) return;
        save_changes(o.folder, *l.table, l.settings,
                     creating ? SavedPair::created : SavedPair::replaced, refused, io.err);
        committed = true;
        diary.changed = false;
    };
    // Nothing on standard output tells of a change before it is saved.
    std::ostringstream told;
    ToolStreams held{io.in, told, io.err, io.out_is_terminal, io.charset};
    const int status = work(diary, held);
    if (diary.changed) diary.save(verb.refused);
    io.out << told.str();
    return status;
}

}  // namespace

int run_verb(const VerbEntry& verb, const ToolOptions& o, ToolStreams& io, bool& committed) {
    const VerbWork work = verb.prepare(o, io);
    if (verb.access == DiaryAccess::read) return run_reader(work, o, io);
    return run_writer(verb, work, o, io, committed);
}

}  // namespace qv

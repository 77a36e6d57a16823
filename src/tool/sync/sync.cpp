#include "tool/sync/sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <sstream>

#include "files/file_replacement.h"
#include "files/posix_file.h"
#include "store/pair_paths.h"
#include "text/system_reason.h"
#include "tool/events/diary_files.h"
#include "tool/printable.h"
#include "tool/sync/state_file.h"
#include "tool/sync/sync_plan.h"
#include "tool/sync/sync_state.h"
#include "tool/sync/vdir.h"
#include "tool/tool_errors.h"
#include "tool/tool_notes.h"

namespace qv {
namespace {

std::string new_uid() {
    static std::random_device device;
    // Static, so it is seeded once and later calls draw on from it. One device value fills the
    // high 32 bits and another the low ones, with the clock mixed in.
    static std::mt19937_64 bits((std::uint64_t{device()} << 32) ^ device() ^
                                static_cast<std::uint64_t>(std::time(nullptr)));
    char uid[64];
    // Makes 33 characters: 9 of prefix, 16 digits for one whole draw and 8 for the low half of
    // another.
    std::snprintf(uid, sizeof uid, "quovarin-%016llx%08llx",
                  static_cast<unsigned long long>(bits()),
                  static_cast<unsigned long long>(bits() & 0xFFFFFFFFu));
    return uid;
}

void print_plan(const SyncPlan& plan, const EventTable& table, std::ostream& out) {
    out << "Essai : rien n'est modifié.\n";
    out << "Agenda : " << plan.added.size() << " ajout(s), " << plan.replaced.size()
        << " remplacement(s), " << plan.deleted.size() << " suppression(s)\n";
    for (const DiaryAddition& a : plan.added)
        out << (a.conflict ? "  ajouté (conflit) " : "  ajouté    ") << describe(a.event) << " (de "
            << printable(a.file) << ")\n";
    // The trial run doesn't apply the plan, so the slots still show the old events.
    for (const DiaryReplacement& r : plan.replaced)
        out << "  remplacé   " << describe(table[r.slot]) << " par " << describe(r.event) << " (de "
            << printable(r.file) << ")\n";
    for (const DiaryDeletion& d : plan.deleted)
        out << "  supprimé   " << describe(table[d.slot]) << " (" << printable(d.file)
            << " supprimé du dossier)\n";
    int replaced = 0;
    // replaces counts as 0 or 1: of 5 files written, 2 of them replacing, the line below gives 3
    // written and 2 replaced.
    for (const FileWrite& w : plan.written) replaced += w.replaces;
    out << "Dossier : " << plan.written.size() - replaced << " fichier(s) écrit(s), " << replaced
        << " remplacé(s), " << plan.removed.size() << " supprimé(s)\n";
    // A new file's name is drawn when it is written: the trial run names none.
    for (const FileWrite& w : plan.written)
        out << (w.replaces ? "  remplacé   " + printable(w.name)
                           : std::string("  écrit      nouveau fichier"))
            << " : " << w.what << "\n";
    for (const FileRemoval& r : plan.removed)
        out << "  supprimé   " << printable(r.name) << " : " << r.what << "\n";
}

void print_summary(const SyncPlan& plan, std::ostream& out) {
    int replaced = 0;
    for (const FileWrite& w : plan.written) replaced += w.replaces;
    out << "Agenda : " << plan.added.size() << " ajouté(s), " << plan.replaced.size()
        << " remplacé(s), " << plan.deleted.size()
        << " supprimé(s) ; dossier : " << plan.written.size() - replaced << " écrit(s), "
        << replaced << " remplacé(s), " << plan.removed.size() << " supprimé(s)";
    if (!plan.conflicts.empty()) out << " ; " << plan.conflicts.size() << " conflit(s)";
    out << ".\n";
}

SyncOutcome failed(std::string what) {
    return {std::move(what), 0};
}

const std::string kNothingSynced = " ; rien n'a été synchronisé";

// Why the vdir cannot be synced with; else its full path is in `full`.
std::optional<std::string> unreachable_vdir(const std::string& vdir, char (&full)[PATH_MAX]) {
    if (const auto why = folder_problem(vdir)) return "dossier vdir " + quoted(vdir) + *why;
    if (!::realpath(vdir.c_str(), full)) return "dossier vdir " + quoted(vdir) + " introuvable";
    return std::nullopt;
}

// The state of the last sync with this vdir, empty before the first one; a
// message when it cannot be used.
// A state that cannot be read never stops the syncs: this one runs as a
// first one, which ties the events found on both sides, and writes it anew.
// What was done instead, for the user.
std::vector<std::string> read_last_state(const std::string& state_path, std::string& old_text,
                                         SyncState& state) {
    const std::string as_first =
        " ; synchronisation faite comme une première (les événements présents des deux côtés y "
        "sont reconnus, rien n'est perdu ni doublé), l'état est réécrit";
    std::string why;
    switch (read_state(state_path, old_text, why)) {
        case StateRead::absent:
            return {};
        case StateRead::unreadable:
            return {"lecture de l'état " + quoted(state_path) + " impossible : " + why + as_first};
        case StateRead::read:
            break;
    }
    StateText parsed = parse_sync_state(old_text);
    state = std::move(parsed.state);
    if (!parsed.recognised)
        return {"état de synchronisation " + quoted(state_path) + " illisible" + as_first};
    if (parsed.unreadable_lines == 0) return {};
    return {"état de synchronisation " + quoted(state_path) + " : " +
            std::to_string(parsed.unreadable_lines) +
            " ligne(s) illisible(s) laissée(s) de côté ; leurs fichiers sont repris comme à une "
            "première synchronisation, l'état est réécrit"};
}

struct VdirWrite {
    std::optional<std::string> failure;
    std::vector<std::string> changed_elsewhere;  // left as they are
};

// The plan's files written into the vdir and its removals made, but for the
// items another program changed since they were read.
VdirWrite write_vdir(const SyncPlan& plan, const VdirListing& listing, const std::string& full,
                     const std::string& shown) {
    std::map<std::string, const VdirItem*> read;
    for (const VdirItem& item : listing.items) read[item.name] = &item;
    const auto was = [&](const std::string& name) -> const VdirItem* {
        const auto it = read.find(name);
        return it == read.end() ? nullptr : it->second;
    };
    VdirWriter writer(full);
    writer.remove_leftovers();
    for (const FileWrite& w : plan.written) {
        if (const int e = writer.stage(w.name, w.content, w.replaces ? was(w.name) : nullptr))
            return {"écriture de " + w.name + " dans " + quoted(shown) +
                        " impossible : " + write_reason(e) + kNothingSynced,
                    {}};
    }
    for (const FileRemoval& r : plan.removed) {
        // Every removal is of an item read: one that is not is no one's to remove.
        if (const VdirItem* item = was(r.name)) writer.remove(*item);
    }
    std::string item;
    if (const int e = writer.commit(item))
        return {"dossier vdir " + quoted(shown) + " : " + (item.empty() ? "" : item + " : ") +
                    write_reason(e) +
                    " ; l'agenda n'a pas été modifié, la prochaine synchronisation reprendra",
                {}};
    return {std::nullopt, writer.changed_elsewhere()};
}

// An item changed during the sync keeps the entry the last sync left: the
// next one sees it changed and applies the conflict rules, both versions kept.
// The conflicts said, for the user.
std::vector<std::string> keep_changed_items(const std::vector<std::string>& changed,
                                            const SyncState& before, SyncPlan& plan) {
    std::vector<std::string> conflicts;
    SyncState& after = plan.state;
    for (const std::string& name : changed) {
        std::erase_if(plan.written, [&](const FileWrite& w) { return w.name == name; });
        std::erase_if(plan.removed, [&](const FileRemoval& r) { return r.name == name; });
        std::erase_if(after.entries, [&](const SyncEntry& e) { return e.file == name; });
        const auto old = std::find_if(before.entries.begin(), before.entries.end(),
                                      [&](const SyncEntry& e) { return e.file == name; });
        if (old != before.entries.end()) after.entries.push_back(*old);
        conflicts.push_back(name +
                            " : modifié dans le dossier pendant la synchronisation ; laissé tel "
                            "quel, la prochaine synchronisation le reprend");
    }
    std::sort(after.entries.begin(), after.entries.end(),
              [](const SyncEntry& a, const SyncEntry& b) { return a.file < b.file; });
    return conflicts;
}

}  // namespace

SyncOutcome sync_with_vdir(const SyncRun& run, EventTable& table, std::ostream& out,
                           std::ostream& err) {
    char full[PATH_MAX];
    if (const auto why = unreachable_vdir(run.vdir, full)) return failed(*why + kNothingSynced);

    // Beside the real data file when the pair's names are links.
    const std::string state_folder = PairPaths(run.diary_folder).data_dir;
    const std::string state_name = sync_state_name(full);
    const std::string state_path = join_path(state_folder, state_name.c_str());
    std::string old_text;
    SyncState state;
    const std::vector<std::string> state_notes = read_last_state(state_path, old_text, state);
    state.vdir = full;

    const VdirListing listing = read_vdir(full);
    if (listing.error)
        return failed("lecture du dossier vdir " + quoted(run.vdir) +
                      " impossible : " + *listing.error + kNothingSynced);

    SyncPlan plan =
        plan_sync({table, state, listing.items, run.today, std::time(nullptr), new_uid});
    const int final_count = plan.final_count(table.event_count);
    if (final_count > MAX_EVENTS)
        return failed(std::to_string(final_count - MAX_EVENTS) +
                      " événement(s) du dossier ne tiendraient pas dans l'agenda (" +
                      std::to_string(MAX_EVENTS - table.event_count) + " place(s) libre(s), " +
                      std::to_string(MAX_EVENTS) + " au plus)" + kNothingSynced);

    // File names and texts come from other programs: no control character reaches the terminal.
    for (const std::string& n : state_notes) note(err, n);
    for (const std::string& n : plan.notes) note(err, n);
    for (const std::string& c : plan.conflicts)
        err << "quovarin-outil : conflit : " << printable(c) << "\n";
    SyncOutcome done{std::nullopt, static_cast<int>(plan.conflicts.size())};
    if (run.dry_run) {
        print_plan(plan, table, out);
        return done;
    }

    // The vdir first, then the diary, then the state: an interrupted sync
    // leaves files and events that the next one recognises on both sides.
    const VdirWrite wrote = write_vdir(plan, listing, full, run.vdir);
    if (wrote.failure) return failed(*wrote.failure);
    for (std::string& c : keep_changed_items(wrote.changed_elsewhere, state, plan)) {
        err << "quovarin-outil : conflit : " << printable(c) << "\n";
        plan.conflicts.push_back(std::move(c));
    }
    done.conflicts = static_cast<int>(plan.conflicts.size());
    if (plan.diary_changes()) {
        // The state written next records the change, so nothing is made twice.
        apply_to_table(plan, table);
        run.save_diary();
    }
    const std::string new_text = format_sync_state(plan.state);
    // What a sync stopped while writing its state left; the diary's own are the recovery's.
    remove_temporaries(state_folder, {temp_prefix_of(state_path)});
    if (new_text != old_text) {
        if (const int e = write_state(state_path, run.diary_folder, new_text))
            return failed("écriture de l'état " + quoted(state_path) + " impossible : " +
                          write_reason(e) + " ; la prochaine synchronisation reprendra");
    }
    print_summary(plan, out);
    return done;
}

}  // namespace qv

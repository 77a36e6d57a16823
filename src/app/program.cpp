/*
 * Carries a session from a cleared screen to an exit status. Mode, console and clock are checked
 * first, then the state is allocated, the folder locked and the pair read, so read_files runs only
 * with the lock held. After that the list screen loops until quit_sequence accepts. The State
 * allocated here is shared by the screens and outlives both the lock and the report to the caller.
 * Besides plain returns, a session can end by ProgramExit, which passes through to the caller, or
 * by StopRequested, caught here.
 */
#include "app/program.h"

#include <cstdio>
#include <memory>
#include <new>

#include "app/command_line.h"
#include "app/command_loop.h"
#include "app/damaged_file.h"
#include "app/load_refresh.h"
#include "app/unattended_exit.h"
#include "console/draw.h"
#include "dates/day_number.h"
#include "screens/store_screens.h"
#include "store/files.h"
#include "store/instance_lock.h"
#include "store/save_failure.h"
#include "text/cp437.h"
#include "text/system_reason.h"

namespace qv {
namespace {

std::unique_ptr<State> allocate_state(Console& c) {
    try {
        return std::make_unique<State>();
    } catch (const std::bad_alloc&) {
        // There is no return after this call: the function relies on the stop leaving by an
        // exception.
        runtime_error_stop(c, {0, "allocation de la table", IoKind::no_memory});
    }
}

// Day numbers, feasts and permanent events are made for 1900..2099: a clock
// outside would put such years in the files.
bool clock_in_range(Console& c) {
    const DateTime now = c.get_date_time();
    if (year_in_range(now.year)) return true;
    char date[32];
    // The day and month are padded to two digits: 5 March 2150 shows as 05/03/2150.
    std::snprintf(date, sizeof date, "%02d/%02d/%d", now.day, now.month, now.year);
    write_line(c, "La date du système ("_cp + date +
                      ") sort des années 1900 à 2099 : réglez l'horloge."_cp);
    write_line(c, "Les fichiers n'ont pas été modifiés."_cp);
    return false;
}

// The order of the tests matters. When the lock is not busy, the check itself failed and only the
// system error means anything. Otherwise the holder's name decides, and any name other than
// quovarin-outil, once the empty one is ruled out, is reported as another Quovarines.
std::string lock_refusal_line(const LockRefusal& r) {
    if (!r.busy())
        return "Vérification du verrou du dossier impossible : "_cp +
               to_cp437(system_reason(r.error)) + " ; rien n'a été modifié."_cp;
    if (r.holder == "quovarin-outil")
        return "quovarin-outil travaille dans ce dossier : relancez quand il a fini."_cp;
    if (r.holder.empty())
        return "Un autre programme verrouille ce dossier : relancez quand il a fini."_cp;
    return "Quovarines est déjà lancé dans ce dossier : fermez-le d'abord."_cp;
}

// Why the pair found cannot be opened, and that it was left as it is.
void refuse_pair(Console& c, const LoadResult& loaded) {
    switch (loaded.status) {
        case LoadStatus::bad_count:
            write_line(c, "Fichier d'index endommagé : "_cp + std::to_string(loaded.bad_count) +
                              " événements annoncés (0 à 1000 possibles)."_cp);
            break;
        case LoadStatus::open_refused:
            write_line(c,
                       "Ouverture impossible : "_cp + to_cp437(open_failure_text(loaded)) + "."_cp);
            break;
        case LoadStatus::not_regular:
            write_line(c,
                       "« "_cp + to_cp437(loaded.failure.location) +
                           " » n'est pas un fichier ordinaire (tube, périphérique, dossier)."_cp);
            write_line(c, "Quovarines ne peut pas le lire ; rien n'a été modifié."_cp);
            // Returns instead of breaking, because the line just written already says that nothing
            // was changed.
            return;
        case LoadStatus::undecided:
            write_line(c, "Enregistrement interrompu : "_cp +
                              to_cp437(recovery_text(loaded.recovery)) + "."_cp);
            break;
        case LoadStatus::one_file:
            write_line(c,
                       "quovarin.don et quovarin.idx mènent au même fichier (lien) : "
                       "une sauvegarde le détruirait."_cp);
            break;
        // run_program deals with these three before calling here; they are listed so that the
        // switch names them without a message of their own.
        case LoadStatus::open_failed:
        case LoadStatus::io_error:
        case LoadStatus::loaded:
            break;
    }
    write_line(c, "Les fichiers n'ont pas été modifiés."_cp);
}
// Tells `end` whether the session replaced the pair, on every way out.
struct PairReplacedReport {
    PairReplacedReport(const State& state, ProgramEnd* to) : st(state), end(to) {}
    PairReplacedReport(const PairReplacedReport&) = delete;
    PairReplacedReport& operator=(const PairReplacedReport&) = delete;
    // Locals are destroyed in reverse order, so the State declared before this object in
    // run_program still exists when the flag is read. A null end is allowed and gets nothing.
    ~PairReplacedReport() {
        if (end) end->pair_replaced = st.pair_replaced;
    }
    const State& st;
    ProgramEnd* end;
};

}  // namespace

int run_program(Console& console, const std::vector<std::string>& args, const std::string& folder,
                ProgramEnd* end) {
    Screen& s = console.screen;
    clear_full_screen(s);
    const auto mode = parse_mode(args);
    // Comes before the lock and the files, so a wrong command line touches neither; it still
    // counts as a normal end, with status 0.
    if (!mode) {
        write_usage(console);
        return 0;
    }
    if (!console.usable()) return 1;
    write_line(console, "Initialisation Quovarines ..."_cp);
    if (!clock_in_range(console)) return 1;
    std::unique_ptr<State> st = allocate_state(console);
    st->critical_mode = *mode;
    st->folder = folder;
    // The dialogues and stops end through ProgramExit: told on the way out too.
    const PairReplacedReport report{*st, end};

    // Two instances in one folder would overwrite each other's saves.
    LockRefusal refusal;
    // Held until run_program is left, so it covers the load and each later save, including the one
    // an unattended exit may make. It is released before main starts the after-save command.
    auto lock = InstanceLock::acquire(st->folder, refusal);
    if (!lock) {
        write_line(console, lock_refusal_line(refusal));
        return 1;
    }

    const LoadResult loaded = read_files(st->folder, st->table, st->settings);
    // The dialogue does not return, so execution never reaches the tests below with this status.
    // Its ProgramExit goes on to the caller; only a stop request is caught here.
    if (loaded.status == LoadStatus::open_failed) {
        try {
            damaged_file_dialogue(console, *st);
        } catch (const StopRequested&) {
            return 0;  // nothing was created: nothing to save
        }
    }
    if (loaded.status == LoadStatus::io_error) runtime_error_stop(console, loaded.failure);
    if (loaded.status != LoadStatus::loaded) {
        refuse_pair(console, loaded);
        return 1;
    }

    const CommandTable commands = make_command_table();
    try {
        refresh_after_load(console, *st);
        // Told after the refresh has drawn the list, since the refresh would draw over an earlier
        // message.
        report_recovery(console, *st, loaded.recovery);
        do {
            command_loop(console, *st, commands);
        } while (!quit_sequence(console, *st));  // a failed save stays on the list
    } catch (const StopRequested&) {
        // The terminal went away or we were asked to end: leave as on Esc.
        std::string note;
        // The note is handed back, not written here: main prints it on standard error once the
        // console is finished.
        const int status = leave_unattended(console, *st, note);
        if (end) end->message = note;
        return status;
    }
    return 0;
}

}  // namespace qv

/*
 * Wraps the slow or risky work on the diary's files in messages on the status rows: announce, do
 * the work, restore the menu lines, hand back the result. Saving and renewing change the shared
 * State only once the new pair is on disk, and leave it to the caller to report a failure. The
 * reporting functions hold their message until a key is pressed, while runtime_error_stop ends the
 * program.
 */
#include "screens/store_screens.h"

#include <cstdio>

#include "console/attributes.h"
#include "console/draw.h"
#include "screens/event_list.h"
#include "screens/menu_lines.h"
#include "screens/yes_no.h"
#include "store/save_failure.h"
#include "store/sort.h"
#include "text/cp437.h"

namespace qv {

void sort_and_index(Console& c, State& st) {
    clear_status_lines(c);
    write_at(c, 2, 24, attr::kWorking, " Tri & indexation ... ");
    // Shown now, because the sort that follows runs to its end without drawing anything.
    c.present();
    sort_by_day_number(st.table);
    draw_main_menu_lines(c, st);
}

SaveResult save_files(Console& c, State& st) {
    clear_status_lines(c);
    write_at(c, 2, 24, attr::kWorking, " Enregistrement du fichier ... ");
    c.present();
    SaveResult result = write_files(st.folder, st.table, st.settings);
    // The menu lines come back even after a failure, so a caller must report it after this call,
    // not before.
    draw_main_menu_lines(c, st);
    // A failure after the commit still leaves the table on disk.
    if (result.saved() || result.committed) {
        st.modified = false;
        st.pair_replaced = true;
    }
    return result;
}

std::optional<SaveResult> renew_files(Console& c, State& st) {
    clear_status_lines(c);
    write_at(c, 2, 24, attr::kQuestion, "Créer un nouveau fichier et effacer l'actuel O/N ?  "_cp);
    // Only 'O' or 'N' can come back, so whatever passes the test for 'N' below is a yes.
    const char answer = ask_yes_no(c);
    clear_status_lines(c);
    if (answer == 'N') {
        write_at(c, 2, 24, attr::kWorking, " Rien n'a été effacé ... "_cp);
        // Without the pause the menu lines would cover the message at once.
        wait_seconds(c, 2);
        draw_main_menu_lines(c, st);
        return std::nullopt;
    }
    write_at(c, 2, 24, attr::kWorking,
             " Effacement du fichier actuel et création d'un nouveau ... "_cp);
    c.present();
    // Written from a renewed copy, so that a failed write leaves the table as it was.
    State renewed;
    // A fresh State has "." as its folder; without this line the new pair would be written to the
    // current directory instead of the diary's.
    renewed.folder = st.folder;
    renew_table(renewed.table, renewed.settings);
    SaveResult result =
        write_files(renewed.folder, renewed.table, renewed.settings, KeepCopies::yes);
    // Committed counts as done even when a later step failed: the disk then holds the empty table,
    // and keeping the old one in memory would make the two disagree.
    if (result.saved() || result.committed) {
        st.table = std::move(renewed.table);
        st.settings = renewed.settings;
        st.modified = false;
        st.pair_replaced = true;
    }
    draw_main_menu_lines(c, st);
    return result;
}

void show_save_failure(Console& c, const SaveResult& failure) {
    Screen& s = c.screen;
    s.text_attr = attr::kPlain;
    s.clear_window();
    write_line(c, "Problème de disque. Programme avorté ..."_cp);
    write_line(c, to_cp437(save_failure_text(failure) + "."));
}

// The failure text wipes the list window, so the list is drawn again once a key has been read.
void report_save_failure(Console& c, State& st, const SaveResult& failure) {
    set_list_window(c.screen);
    show_save_failure(c, failure);
    clear_status_lines(c);
    // Tested in this order because pending matters only after the commit: before it the user must
    // save again, after it either the next start completes the renames or nothing is left to do.
    const char* what =
        !failure.committed ? " Rien n'est perdu : réglez le problème, puis F8 pour réessayer. "
        : failure.pending ? " Changements enregistrés ; le prochain lancement finira l'écriture. "
                          : " Les changements sont enregistrés malgré l'erreur. ";
    // The text is chosen at run time, so it is converted here rather than by the _cp literal
    // suffix.
    write_at(c, 3, 24, attr::kQuestion, to_cp437(what));
    write_at(c, 3, 25, attr::kWorking, " Pressez une touche quelconque pour continuer... ");
    read_any_key(c);
    draw_event_list(c, st, kNoPagingKey);
    draw_main_menu_lines(c, st);
}

void report_recovery(Console& c, State& st, const RecoveryResult& recovery) {
    const char* what = nullptr;
    switch (recovery.outcome) {
        case Recovery::completed:
            what = " Un enregistrement interrompu a été achevé : rien n'est perdu. ";
            break;
        case Recovery::discarded:
            what = " Un enregistrement interrompu n'avait pas abouti : fichiers inchangés. ";
            break;
        case Recovery::unfinished:
            what = recovery.committed
                       ? " Un enregistrement interrompu a abouti, mais reste inachevé : "
                       : " Un enregistrement interrompu n'avait pas abouti ; restes gardés : ";
            break;
        case Recovery::none:
        // Nothing is drawn and no key is awaited for these two. An undecided recovery also makes
        // read_files return LoadStatus::undecided, so the caller learns of it from the load.
        case Recovery::undecided:
            return;
    }
    clear_status_lines(c);
    const bool why = recovery.outcome == Recovery::unfinished;
    // An unfinished recovery needs two rows: its sentence ends in a colon on row 23 and the reason
    // follows on row 24. The other outcomes fit on row 24 alone.
    write_at(c, 3, why ? 23 : 24, attr::kQuestion, to_cp437(what));
    if (why) {
        // Appended piece by piece: GCC 12 at -O3 sees a false overlap (-Wrestrict) in " " + s.
        std::string line = " ";
        line += recovery_text(recovery);
        line += " ";
        write_at(c, 3, 24, attr::kQuestion, to_cp437(line));
    }
    write_at(c, 3, 25, attr::kWorking, " Pressez une touche quelconque pour continuer... ");
    read_any_key(c);
    draw_main_menu_lines(c, st);
}

namespace {

// The run-time error's number, also the exit status: 100 for a file cut
// short, 203 for want of memory, else the system's error number.
int stop_code(const IoFailure& failure) {
    // The kind goes first because a short read carries error 0, which as an exit status would look
    // like success.
    switch (failure.kind) {
        case IoKind::short_read:
            return 100;
        case IoKind::no_memory:
            return 203;
        case IoKind::system:
            break;
    }
    return failure.error;
}

}  // namespace

void runtime_error_stop(Console& c, const IoFailure& failure) {
    Screen& s = c.screen;
    const Rect full{};
    // A window other than the default Rect means a screen had narrowed it.
    if (!(s.window() == full)) {
        // Stopped from the list screen: the message stands alone.
        clear_full_screen(s);
    }
    char code[8];
    const int status = stop_code(failure);
    // Padded to three digits: error 2 prints as "002", while the exit status stays 2.
    std::snprintf(code, sizeof code, "%03d", status);
    write_line(c, "Runtime error " + std::string(code) + " at " + to_cp437(failure.location) + ".");
    // This call must not return, since the function is declared [[noreturn]].
    c.halt(status);
}

}  // namespace qv

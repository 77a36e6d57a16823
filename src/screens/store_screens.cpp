#include "screens/store_screens.h"

#include <cstdio>

#include "console/attributes.h"
#include "console/cp437.h"
#include "console/draw.h"
#include "screens/menu_lines.h"
#include "screens/yes_no.h"
#include "store/sort.h"

namespace qv {
namespace {

void write_or_stop(Console& c, const State& st) {
    const SaveResult result = write_files(st.folder, st.table, st.settings);
    if (result.status == SaveStatus::create_failed) disk_problem_stop(c);
    if (result.status == SaveStatus::io_error) runtime_error_stop(c, result.failure);
}

}  // namespace

void sort_and_index(Console& c, State& st) {
    clear_status_lines(c);
    write_at(c, 2, 24, attr::kWorking, " Tri & indexation ... ");
    c.present();
    sort_and_index(st.table);
    draw_main_menu_lines(c, st);
}

void save_files(Console& c, State& st) {
    clear_status_lines(c);
    write_at(c, 2, 24, attr::kWorking, " Enregistrement du fichier ... ");
    c.present();
    write_or_stop(c, st);
    draw_main_menu_lines(c, st);
    st.modified = false;
}

bool renew_files(Console& c, State& st) {
    clear_status_lines(c);
    write_at(c, 2, 24, attr::kQuestion, "Créer un nouveau fichier et effacer l'actuel O/N ?  "_cp);
    const char answer = ask_yes_no(c);
    clear_status_lines(c);
    if (answer == 'N') {
        write_at(c, 2, 24, attr::kWorking, " Rien n'a été effacé ... "_cp);
        wait_seconds(c, 2);
        draw_main_menu_lines(c, st);
        return false;
    }
    write_at(c, 2, 24, attr::kWorking,
             " Effacement du fichier actuel et création d'un nouveau ... "_cp);
    c.present();
    // Written from a renewed copy, so that a failed write leaves the table as it was.
    State renewed;
    renewed.folder = st.folder;
    renew_table(renewed.table, renewed.settings);
    write_or_stop(c, renewed);
    st.table = std::move(renewed.table);
    st.settings = renewed.settings;
    draw_main_menu_lines(c, st);
    st.modified = false;
    return true;
}

void runtime_error_stop(Console& c, const IoFailure& failure) {
    Screen& s = c.screen;
    const Rect full{};
    if (!(s.window() == full)) {
        // Stopped from the list screen: the message stands alone.
        s.set_window(1, 1, kScreenWidth, kScreenHeight);
        s.text_attr = attr::kPlain;
        s.clear_window();
    }
    char code[8];
    std::snprintf(code, sizeof code, "%03d", failure.code);
    write_line(c, "Runtime error " + std::string(code) + " at " + to_cp437(failure.location) + ".");
    c.halt(failure.code);
}

void disk_problem_stop(Console& c) {
    Screen& s = c.screen;
    s.text_attr = attr::kPlain;
    s.clear_window();
    write_line(c, "Problème de disque. Programme avorté ..."_cp);
    c.halt(0);
}

}  // namespace qv

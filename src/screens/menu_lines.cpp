/*
 * Draws status rows 23 to 25 as texts at fixed columns, with numbers from State set between them.
 * The main menu blanks the rows first and picks row 25 by critical_mode; the delay menu lays out
 * labels and leaves the gaps to draw_delay_values, which can also run alone to refresh the
 * numbers.
 */
#include "screens/menu_lines.h"

#include <string>

#include "console/attributes.h"
#include "console/draw.h"
#include "text/cp437.h"

namespace qv {
namespace {

constexpr char kDiamond = 4, kUp = 24, kDown = 25;

}  // namespace

void clear_status_lines(Console& c) {
    // Byte 255 shows as a blank in code page 437; nothing past column 79 is touched.
    const std::string blanks(79, static_cast<char>(255));
    for (int y = 23; y <= 25; ++y) write_at(c, 1, y, 31, blanks);
}

void draw_main_menu_lines(Console& c, const State& st) {
    clear_status_lines(c);
    write_at(c, 2, 23, attr::kStatus,
             "Quovarines: F1=Nouveau F2=Trie F3=Efface "_cp + kDiamond +
                 " Fichier: F8=Enregistre F10=Efface "_cp);
    write_at(c, 2, 24, attr::kStatus,
             "P.préc./P.suiv.="_cp + kUp + kDown + "20 enreg. " + kDiamond + " Début/Fin="_cp +
                 kUp + kDown + "100 enreg. " + kDiamond + " C=Calend. " + kDiamond + " F7=Quitte");
    if (st.critical_mode) {
        // With two-digit counts the pieces of row 25 stay apart: F5/F6 text in columns 2 to 41,
        // this one 43 to 58, diamond 60, overdue count 62 to 77.
        write_at(c, 43, 25, attr::kComing,
                 "Préven. "_cp + right_aligned(st.settings.days_ahead, 2) + " jours");
        write_at(c, 60, 25, attr::kStatus, std::string(1, kDiamond));
        write_at(c, 62, 25, attr::kOverdue,
                 "Dépass. "_cp + right_aligned(st.settings.days_overdue, 2) + " jours");
        write_at(c, 2, 25, attr::kStatus,
                 "F5=Afficha. normal "_cp + kDiamond + " F6=Gestion Délais "_cp + kDiamond);
    } else {
        write_at(c, 2, 25, attr::kStatus, "F5=Affichage évenements critiques "_cp);
    }
}

void draw_delay_values(Console& c, const State& st) {
    write_at(c, 10, 24, attr::on(attr::white, attr::magenta),
             right_aligned(st.settings.days_ahead, 2));
    write_at(c, 38, 24, attr::on(attr::white, attr::red),
             right_aligned(st.settings.days_overdue, 2));
    const int seconds = st.settings.saver_seconds;
    // Whole minutes, rounded down: 300 seconds gives " 5", 90 gives " 1". Zero or less gives the
    // infinity sign, also two cells wide.
    write_at(c, 73, 24, attr::on(attr::white, attr::cyan),
             seconds <= 0 ? std::string(" \xEC") : right_aligned(seconds / 60, 2));
}

void draw_delay_menu_lines(Console& c, const State& st) {
    write_at(c, 2, 23, attr::kList, "F8=Retour au menu principal");
    write_at(c, 24, 24, attr::kList, std::string(1, kDiamond));
    write_at(c, 50, 24, attr::kList, std::string(1, kDiamond));
    write_at(c, 2, 25, attr::kList,
             "      F1= +  F2= -             F3= +  F4= -               F5= +  F6= - ");
    // Labels and values interlock: this one ends at column 9, its value takes 10 and 11, the next
    // text starts at 12. A label of another length needs new columns in draw_delay_values too.
    write_at(c, 2, 24, attr::kComing, "Préven. "_cp);
    write_at(c, 12, 24, attr::kComing, " jours avant");
    write_at(c, 25, 24, attr::kOverdue, "Dépassem. de "_cp);
    write_at(c, 40, 24, attr::kOverdue, " jours max");
    write_at(c, 51, 24, attr::on(attr::black, attr::cyan), "Econom. d'écran après "_cp);
    write_at(c, 75, 24, attr::on(attr::black, attr::cyan), " min");
    draw_delay_values(c, st);
}

}  // namespace qv

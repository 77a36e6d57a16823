// F3: one event deleted by its number, after a preview and a yes/no question.
#include <string>

#include "console/attributes.h"
#include "console/draw.h"
#include "screens/editing_commands.h"
#include "screens/event_list.h"
#include "screens/field_input.h"
#include "screens/menu_lines.h"
#include "screens/store_screens.h"
#include "screens/yes_no.h"
#include "text/cp437.h"

namespace qv {
namespace {

constexpr std::uint8_t kLabel = attr::kQuestion, kNotice = attr::kWorking;

// A message on row 24 and a key to go on; the menu lines come back after it.
void show_message(Console& c, const State& st, const std::string& message,
                  std::string_view press_key) {
    clear_status_lines(c);
    write_at(c, 3, 24, kLabel, message);
    write_at(c, 3, 25, kNotice, press_key);
    read_any_key(c);
    draw_main_menu_lines(c, st);
}

void show_cancelled(Console& c, const State& st) {
    show_message(c, st, " Effacement annulé.                              "_cp,
                 " Pressez une touche quelconque pour continuer... ");
}

std::int16_t ask_number(Console& c, const State& st) {
    clear_status_lines(c);
    write_at(c, 3, 24, kLabel,
             " Effacement de l'enregistrement n°:      (de 1 à "_cp +
                 right_aligned(st.table.event_count, 4) + " inclus) ");
    write_at(c, 3, 25, attr::kList, "Entrée=Confirmation   Echap=Annulation"_cp);
    std::int16_t n = 0;
    c.screen.set_window(1, 1, kScreenWidth, kScreenHeight);
    cursor_on(c);
    input_number(c, 39, 24, n, attr::on(attr::yellow, attr::cyan),
                 attr::on(attr::yellow, attr::magenta), 4);
    cursor_off(c);
    return n;
}

// The event as a list row on row 23, above the question.
void show_preview(Console& c, const EventRecord& rec) {
    clear_status_lines(c);
    Screen& s = c.screen;
    s.set_window(1, 1, kScreenWidth, kScreenHeight);
    s.goto_xy(3, 23);
    s.text_attr = kLabel;
    s.write_glyphs(format_event_row(rec, rec.weekday));
}

}  // namespace

void delete_event(Console& c, State& st) {
    EventTable& table = st.table;
    if (table.event_count == 0) return;
    const std::int16_t n = ask_number(c, st);
    if (n == 0) {
        show_cancelled(c, st);
        return;
    }
    if (n < 0 || n > table.event_count) {
        show_message(
            c, st, " L'enregistrement n° "_cp + right_aligned(n, 4) + " n'existe pas.            ",
            " Pressez une touche quelconque pour continuer...   ");
        return;
    }
    show_preview(c, table[n]);
    set_list_window(c.screen);
    write_at(c, 3, 24, kLabel,
             " Effacer l'enregistrement n° "_cp + right_aligned(n, 4) + " O/N ?  ");
    if (ask_yes_no(c) == 'N') {
        show_cancelled(c, st);
        return;
    }
    clear_status_lines(c);
    write_at(c, 3, 24, kNotice,
             " Effacement de l'enregistrement n° "_cp + right_aligned(n, 4) + " ");
    // Emptied in place; the sort moves it behind the last event and renumbers.
    empty_record(table[n], 0);
    --table.event_count;
    sort_and_index(c, st);
    draw_main_menu_lines(c, st);
    st.modified = true;
}

}  // namespace qv

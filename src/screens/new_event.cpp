// F1: a new event, its text then its day, month and year, added to the table when whole.
#include <string>

#include "console/attributes.h"
#include "console/draw.h"
#include "dates/day_number.h"
#include "dates/feasts.h"
#include "screens/calendar.h"
#include "screens/editing_commands.h"
#include "screens/event_list.h"
#include "screens/field_input.h"
#include "screens/menu_lines.h"
#include "screens/yes_no.h"
#include "text/cp437.h"

namespace qv {
namespace {

constexpr std::uint8_t kTyped = attr::on(attr::white, attr::cyan), kField = attr::kQuestion,
                       kLine = attr::kList;

void draw_entry_lines(Console& c, const State& st) {
    write_at(c, 8, 23, kLine,
             "* 1er car., PAQUES, ASCENSION, PENTECOTE = Quovar. permanent ?=Calend.");
    write_at(c, 3, 24, kField, right_aligned(st.table.event_count + 1, 4));
    write_at(c, 2, 25, kLine, " Edition    Echap=Pas de changement   Entrée=Confirmation"_cp);
}

void show_table_full(Console& c, const State& st) {
    clear_status_lines(c);
    write_at(c, 3, 24, kField, " Fichier complet. Effacez un enregistrement avec F3. ");
    write_at(c, 3, 25, attr::kWorking, " Pressez une touche quelconque pour continuer...     ");
    read_any_key(c);
    draw_main_menu_lines(c, st);
}

// The text, asked again blank after every visit to the calendar ("?").
void ask_text(Console& c, State& st, EventRecord& rec) {
    for (;;) {
        cursor_on(c);
        rec.text.clear();
        input_text(c, 8, 24, rec.text, kTyped, kField, kTextWidth);
        if (rec.text != "?") return;
        set_list_window(c.screen);
        show_calendar(c);
        draw_event_list(c, st, kNoPagingKey);
        clear_status_lines(c);
        draw_entry_lines(c, st);
        c.screen.set_window(1, 1, kScreenWidth, kScreenHeight);
    }
}

// The field asked again, blank, until its value lies in lo..hi or is 0.
std::int16_t ask_number(Console& c, int x, int width, int lo, int hi) {
    for (;;) {
        std::int16_t n = 0;
        input_number(c, x, 24, n, kTyped, kField, width);
        if (n == 0 || (n >= lo && n <= hi)) return n;
    }
}

}  // namespace

void new_event(Console& c, State& st) {
    EventTable& table = st.table;
    if (table.event_count >= MAX_EVENTS) {
        show_table_full(c, st);
        return;
    }
    clear_status_lines(c);
    c.screen.set_window(1, 1, kScreenWidth, kScreenHeight);
    draw_entry_lines(c, st);

    // Typed into a copy of the free slot: the table changes only when the
    // event is whole, so a stop from outside mid-entry leaves nothing behind.
    const int next = table.event_count + 1;
    EventRecord rec = table[next];
    ask_text(c, st, rec);
    write_at(c, 8, 23, kLine,
             "* 1er car., PAQUES, ASCENSION, PENTECOTE = Quovar. permanent          ");

    // The start refuses a clock outside the kept years, but it may roll into
    // 2100 while the program runs: what is stored stays in a year the diary
    // and the programs it syncs with keep.
    const int year = kept_year(st.today.date.year);
    if (set_named_feast(rec, year)) {
        cursor_off(c);
        table[next] = rec;
        ++table.event_count;
        draw_main_menu_lines(c, st);
        st.modified = true;
        return;
    }

    rec.day = ask_number(c, 65, 2, 1, 31);
    rec.month = ask_number(c, 68, 2, 1, 12);
    if (is_permanent(rec.text)) {
        renew_permanent(rec, year);
    } else {
        rec.year = ask_number(c, 71, 4, kFirstYear, kLastYear);
    }
    cursor_off(c);

    if (!rec.text.empty() && rec.day != 0 && rec.month != 0 && rec.year != 0) {
        stamp_date(rec);
        rec.slot = static_cast<std::int16_t>(next);
        table[next] = rec;
        ++table.event_count;
        // The new event on the last row of the list.
        st.page_top = table.event_count > 20 ? table.event_count - 19 : 1;
        st.modified = true;
    }
    draw_main_menu_lines(c, st);
}

}  // namespace qv

/*
 * Shows a perpetual calendar on the text screen, six months at a time. show_calendar asks for a
 * starting year, then draws a half year and waits for a key, again and again until Esc; the page
 * keys change the half year and other keys beep. add_calendar_command ties it to the letter C and
 * afterwards restores the event list and menu that it covered.
 */
#include "screens/calendar.h"

#include <array>
#include <string>

#include "console/attributes.h"
#include "console/draw.h"
#include "dates/day_number.h"
#include "screens/calendar_layout.h"
#include "screens/event_list.h"
#include "screens/field_input.h"
#include "screens/menu_lines.h"
#include "text/cp437.h"

namespace qv {
namespace {

constexpr std::uint8_t kPageAttr = attr::kList;
constexpr std::uint8_t kShadowAttr = attr::on(attr::black, attr::red);
constexpr std::uint8_t kYellowOnBlack = attr::kPlain;

// Three letters of each month's name.
const std::array<std::string, 12>& month_names() {
    static const std::array<std::string, 12> names = {"Jan"_cp, "Fév"_cp, "Mar"_cp, "Avr"_cp,
                                                      "Mai"_cp, "Jui"_cp, "Jui"_cp, "Aou"_cp,
                                                      "Sep"_cp, "Oct"_cp, "Nov"_cp, "Déc"_cp};
    return names;
}

// Asks in the active window until a year of the calendar's range is given;
// Esc leaves 0 in the field, which is refused like any other year outside it.
int ask_start_year(Console& c) {
    Screen& s = c.screen;
    for (;;) {
        s.text_attr = kYellowOnBlack;
        s.clear_window();
        s.low_video();
        write_centred(c, 3, "* CALENDRIER *");
        s.high_video();
        write_centred(c, 17, "Agenda perpétuel"_cp);
        s.norm_video();
        write_centred(c, 7, "Entrez l'année de départ : "_cp);
        std::int16_t year = 0;
        input_number(c, 52, 7, year, 78, kPageAttr, 4);
        if (kFirstYear <= year && year <= kLastYear) {
            clear_full_screen(s);
            return year;
        }
        s.norm_video();
        write_centred(c, 13, "Année hors limites : entrez une année de 1900 à 2099"_cp);
        // Leaves the message up for a second, because the next round clears the window.
        wait_seconds(c, 1.0);
    }
}

// `x` and `y` place the block of days; the title goes two rows above it and the weekday names one
// row above, so `y` must be at least 3. `month` runs from 1 to 12.
void draw_month(Screen& s, int month, int year, int x, int y) {
    s.goto_xy(x, y - 2);
    s.write_char(' ');
    s.write_text(month_names()[month - 1]);
    s.write_int(year, 5);
    s.goto_xy(x, y - 1);
    s.write_text(" Di Lu Ma Me Je Ve Sa");
    const int w = first_weekday(month, year);
    for (int d = 1; d <= month_length(month, year); ++d) {
        const DayPlace p = day_place(d, w);
        s.goto_xy(x + p.column, y + p.row);
        // Three columns per day, the width of each weekday name with its blank.
        s.write_int(d, 3);
    }
}

void draw_half_year(Console& c, HalfYear h) {
    Screen& s = c.screen;
    s.clear_window();
    open_shadowed_box(c, 1, 1, 79, 24, kPageAttr, kShadowAttr);
    const bool first_half = h.first_month == 1;
    s.goto_xy(5, 1);
    s.write_char(' ');
    s.write_int(h.year, 4);
    s.write_text(first_half ? " 1er semestre "_cp : " 2ème semestre "_cp);
    if (first_half) write_at(c, 60, 1, kPageAttr, " Version 1.0 ");
    write_at(c, 18, 24, kPageAttr, " P.préc. = avant ■ P.suiv. = après ■ Echap = fin "_cp);
    // Three months to a row, 25 columns apart: i = 4 in the second half is November, at column 5 +
    // 25 * 1 = 30, with its days from row 16.
    for (int i = 0; i < 6; ++i)
        draw_month(s, h.first_month + i, h.year, 5 + 25 * (i % 3), i < 3 ? 6 : 16);
}

// The tone lasts as long as the wait between turning it on and off.
void beep(Console& c) {
    c.sound(300);
    wait_seconds(c, 0.2);
    c.no_sound();
}

}  // namespace

void show_calendar(Console& c) {
    HalfYear shown{ask_start_year(c), 1};
    for (;;) {
        // The whole half year is drawn again after every key, even one that only beeped.
        draw_half_year(c, shown);
        const Key key = c.read_whole_key();
        if (key.is_control(kEsc)) break;
        const std::uint8_t scan_code = key.scan;
        if (scan_code == scan::pgup)
            shown = previous_half(shown);
        else if (scan_code == scan::pgdn)
            shown = next_half(shown);
        else
            beep(c);
    }
    clear_full_screen(c.screen);
}

void add_calendar_command(CommandTable& table) {
    table.add_char('C', [](Console& c, State& st) {
        show_calendar(c);
        // The calendar leaves a cleared screen and its own colours, so the plain attribute is set
        // before the list and the menu are drawn again.
        c.screen.text_attr = attr::kPlain;
        draw_event_list(c, st, kNoPagingKey);
        draw_main_menu_lines(c, st);
    });
}

}  // namespace qv

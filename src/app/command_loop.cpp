/*
 * Builds the table of list-screen commands, dispatches keys to it and handles leaving. Each turn
 * of the loop waits for a key, splits it into a scan code and an upper-cased character, then tries
 * paging, quitting, scan commands and character commands in that order. Commands act on the shared
 * State, whose modified flag decides at the end whether quitting has to save.
 */
#include "app/command_loop.h"

#include "console/attributes.h"
#include "console/draw.h"
#include "screens/calendar.h"
#include "screens/critical_position.h"
#include "screens/editing_commands.h"
#include "screens/event_list.h"
#include "screens/help.h"
#include "screens/key_wait.h"
#include "screens/menu_lines.h"
#include "screens/store_screens.h"
#include "screens/yes_no.h"

namespace qv {
namespace {

// Takes the place of the scan code when the key is an ordinary character, so that its raw scan
// value is never looked up as a command.
constexpr std::uint8_t kNoScan = '*';

bool is_paging_key(std::uint8_t s) {
    return s == scan::home || s == scan::pgup || s == scan::end || s == scan::pgdn;
}

bool quit_confirmed(Console& c, State& st) {
    clear_status_lines(c);
    write_at(c, 2, 24, attr::kQuestion, " Quitter QUOVARIN O/N ? ");
    if (ask_yes_no(c) == 'O') return true;
    draw_main_menu_lines(c, st);
    return false;
}

void add_file_commands(CommandTable& table) {
    table.add_scan(scan::f8, [](Console& c, State& st) {
        if (const SaveResult r = save_files(c, st); !r.saved()) report_save_failure(c, st, r);
    });
    table.add_scan(scan::f10, [](Console& c, State& st) {
        // An empty result carries no save outcome, so there is no failure to report; the list is
        // redrawn on its last event in either case.
        if (const auto r = renew_files(c, st); r && !r->saved()) report_save_failure(c, st, *r);
        st.page_top = st.table.event_count;
        draw_event_list(c, st, scan::f10);
    });
}

}  // namespace

CommandTable make_command_table() {
    CommandTable table;
    add_file_commands(table);
    add_critical_commands(table);
    add_editing_commands(table);
    add_help_command(table);
    add_calendar_command(table);
    return table;
}

void command_loop(Console& c, State& st, const CommandTable& table) {
    for (;;) {
        st.idle_since = c.clock_ticks();
        wait_key(c, st, kMainScreen);
        const Key pressed = c.read_whole_key();
        std::uint8_t key = upper_case(pressed.ch);
        const std::uint8_t scan_code = pressed.extended() ? pressed.scan : kNoScan;
        if (is_paging_key(scan_code)) draw_event_list(c, st, scan_code);
        if (scan_code == scan::f7) {
            if (quit_confirmed(c, st)) return;
            key = 'N';  // the answer: neither Esc nor a character command follows
        }
        // These lookups are successive tests, not alternatives: after a scan command has run, the
        // character part of the same key is still examined.
        if (const Command* command = table.for_scan(scan_code)) (*command)(c, st);
        // A typed ← is byte 27 too, but text: it does nothing here.
        if (key == kEsc && pressed.text == 0) return;
        if (const Command* command = table.for_char(key)) (*command)(c, st);
    }
}

bool quit_sequence(Console& c, State& st) {
    if (st.modified) {
        sort_and_index(c, st);
        if (const SaveResult r = save_files(c, st); !r.saved()) {
            report_save_failure(c, st, r);
            // A failure with committed set is reported but does not hold the user back. Only an
            // uncommitted one returns false, before the screen is cleared, and run_program then
            // enters command_loop again with the same state.
            if (!r.committed) return false;
        }
    }
    Screen& s = c.screen;
    clear_full_screen(s);
    cursor_on(c);
    return true;
}

}  // namespace qv

/*
 * Waits for a key while keeping the clock on the list's top border running, and starts the screen
 * saver after too long an idle time. The wait only detects the key; the caller reads it
 * afterwards. Both loops refresh st.now and st.today, so the date stays right past midnight. The
 * saver swallows the key that ends it, then rebuilds the screen named by return_screen.
 */
#include "screens/key_wait.h"

#include <cstdio>
#include <string>

#include "console/attributes.h"
#include "console/draw.h"
#include "dates/day_number.h"
#include "screens/event_list.h"
#include "screens/menu_lines.h"
#include "text/cp437.h"

namespace qv {
namespace {

// The credit line of the saver's block: twelve spaces and 17 characters.
constexpr std::string_view kSaverCredit = "Agenda perpétuel ";

void read_clock(Console& c, State& st) {
    st.now = c.get_date_time();
    st.today.date = {st.now.day, st.now.month, st.now.year};
    st.today.weekday = st.now.weekday;
}

void draw_clock(Console& c, const State& st) {
    char date[32], time[32];
    std::snprintf(date, sizeof date, " %02d/%02d/%d ", st.now.day, st.now.month, st.now.year);
    std::snprintf(time, sizeof time, " %02d:%02d:%02d ", st.now.hour, st.now.minute, st.now.second);
    write_at(c, 40, 1, attr::kList, date);
    write_at(c, 53, 1, attr::kList, time);
}

// Milliseconds until the clock's next second, so the wait wakes only to redraw it.
int ms_to_next_second(const State& st) {
    // At 25 hundredths this gives 1000 - 250 + 5 = 755 ms; the extra 5 land the wake-up just past
    // the change of second.
    return 1000 - st.now.hundredths * 10 + 5;
}

// The tick counter runs at about 18.2 per second, so 1092 ticks make 60 seconds. The caller sets
// idle_since before waiting.
double idle_seconds(Console& c, const State& st) {
    return static_cast<double>(c.clock_ticks() - st.idle_since) / 18.2;
}

// The list goes first because its redraw also recomputes today's day number, which may have
// changed during the saver. With any other screen name the status lines stay blank.
void rebuild_screen(Console& c, State& st, std::string_view return_screen) {
    draw_event_list(c, st, kNoPagingKey);
    clear_status_lines(c);
    if (return_screen == kMainScreen) draw_main_menu_lines(c, st);
    if (return_screen == kDelayScreen) draw_delay_menu_lines(c, st);
}

std::string saver_date_line(const State& st) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %2d/%2d/%4d  %2d:%2d:%2d", st.now.day, st.now.month,
                  st.now.year, st.now.hour, st.now.minute, st.now.second);
    return "Quovarines " + weekday_name(st.today.weekday) + buf;
}

}  // namespace

void wait_key(Console& c, State& st, std::string_view return_screen) {
    // A wait that ends without a key has just looked: no second look is needed.
    bool key_waiting = c.key_pressed();
    for (;;) {
        if (key_waiting) return;
        read_clock(c, st);
        draw_clock(c, st);
        const int saver = st.settings.saver_seconds;
        // A delay of 0 turns the saver off.
        if (saver > 0 && idle_seconds(c, st) > saver) {
            run_screen_saver(c, st, return_screen);
            // Restarts the idle count; otherwise the saver would come straight back, its waking
            // key having been discarded.
            st.idle_since = c.clock_ticks();
            key_waiting = c.key_pressed();
            continue;
        }
        int timeout = ms_to_next_second(st);
        if (saver > 0) {
            // Wake in time for the saver as well (a tick past its delay).
            const double left_ms = (saver - idle_seconds(c, st)) * 1000.0 + 60.0;
            // A tick lasts about 55 ms, so the 60 added above carry the wait past the strict
            // comparison. The floor of 1 keeps the timeout positive if the clock moved on
            // meanwhile.
            if (left_ms < timeout) timeout = left_ms < 1 ? 1 : static_cast<int>(left_ms);
        }
        key_waiting = c.wait_for_key(timeout);
    }
}

void run_screen_saver(Console& c, State& st, std::string_view return_screen) {
    Screen& s = c.screen;
    c.randomize();
    clear_full_screen(s);
    const std::string credit = std::string(12, ' ') + to_cp437(kSaverCredit);
    for (;;) {
        const int x = c.random(35) + 5;
        const int y = c.random(22) + 1;
        const auto attribute = static_cast<std::uint8_t>(c.random(6) + 9);
        // Fifty turns of 0.1 s hold the block in one place for about five seconds, with the time
        // kept current and the keyboard checked at each turn.
        for (int cycle = 1; cycle <= 50; ++cycle) {
            read_clock(c, st);
            write_at(c, x, y, attribute, credit);
            s.text_attr = attribute;
            s.goto_xy(x, y + 1);
            s.write_text(saver_date_line(st));
            write_at(c, x, y + 2, attribute, "    Pressez une touche quelconque ...");
            wait_seconds(c, 0.1);
            if (c.key_pressed()) {
                // Flushed before the rebuild so that the waking key is not taken as a command.
                flush_keyboard(c);
                rebuild_screen(c, st, return_screen);
                return;
            }
        }
        // The blanks must cover what was written: 29 for the credit, 40 for the date line, which
        // leaves 8 for the weekday name, and 38 for the 37 characters of the prompt.
        write_at(c, x, y, attribute, std::string(29, ' '));
        write_at(c, x, y + 1, 0x0E, std::string(40, ' '));
        write_at(c, x, y + 2, 0x0E, std::string(38, ' '));
    }
}

}  // namespace qv

// F6: the two delays of the critical window and the screen-saver delay, changed with F1 to F6.
#include "console/draw.h"
#include "screens/editing_commands.h"
#include "screens/key_wait.h"
#include "screens/menu_lines.h"

namespace qv {
namespace {

// One step below the range gives its top, one above gives 0.
std::int16_t wrapped(int value, int top) {
    if (value < 0) return static_cast<std::int16_t>(top);
    if (value > top) return 0;
    return static_cast<std::int16_t>(value);
}

void apply_key(Settings& s, std::uint8_t scan_code) {
    int ahead = s.days_ahead, overdue = s.days_overdue, saver = s.saver_seconds;
    switch (scan_code) {
        case scan::f1:
            ++ahead;
            break;
        case scan::f2:
            --ahead;
            break;
        case scan::f3:
            ++overdue;
            break;
        case scan::f4:
            --overdue;
            break;
        case scan::f5:
            saver += 60;
            break;
        case scan::f6:
            saver -= 60;
            break;
        default:
            break;
    }
    // After every key, so that a value out of range read from the index file
    // is mended by whatever key comes first.
    s.days_ahead = wrapped(ahead, 99);
    s.days_overdue = wrapped(overdue, 99);
    s.saver_seconds = wrapped(saver, 1800);
}

bool changes_a_setting(std::uint8_t scan_code) {
    return scan_code >= scan::f1 && scan_code <= scan::f6;
}

}  // namespace

void edit_delays(Console& c, State& st) {
    clear_status_lines(c);
    draw_delay_menu_lines(c, st);
    std::uint8_t scan_code = 0;
    do {
        draw_delay_values(c, st);
        st.idle_since = c.clock_ticks();
        wait_key(c, st, kDelayScreen);
        // An ordinary key has no scan code here and acts as no key.
        scan_code = c.read_whole_key().scan;
        apply_key(st.settings, scan_code);
        if (changes_a_setting(scan_code)) st.modified = true;
    } while (scan_code != scan::f8);
    draw_main_menu_lines(c, st);
}

}  // namespace qv

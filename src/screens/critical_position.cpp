/*
 * Moves the list to the first critical event when F2 sorts the table or F5 switches the mode. Both
 * commands set page_top first and then redraw, since the redraw reads it.
 */
#include "screens/critical_position.h"

#include "dates/critical_window.h"
#include "dates/day_number.h"
#include "screens/event_list.h"
#include "screens/menu_lines.h"
#include "screens/store_screens.h"

namespace qv {

void position_on_first_critical(State& st) {
    if (!st.critical_mode) return;
    for (int i = 1; i <= st.table.event_count; ++i) {
        const EventRecord& rec = st.table[i];
        const std::int32_t d = compute_day_number(rec.day, rec.month, rec.year);
        // The first match in table order wins, which need not be the most urgent one.
        if (urgency_of(d, st.today.day_number, st.settings)) {
            st.page_top = i;
            return;
        }
    }
}

void add_critical_commands(CommandTable& table) {
    table.add_scan(scan::f2, [](Console& c, State& st) {
        // Sorting comes first because page_top is an index into the table, and a sort would leave
        // it pointing at another event.
        sort_and_index(c, st);
        position_on_first_critical(st);
        draw_event_list(c, st, scan::f2);
    });
    table.add_scan(scan::f5, [](Console& c, State& st) {
        st.critical_mode = !st.critical_mode;
        position_on_first_critical(st);
        // The redraw still clamps page_top, so a table of 20 events or fewer shows from its first
        // event.
        draw_event_list(c, st, scan::f5);
        draw_main_menu_lines(c, st);
    });
}

}  // namespace qv

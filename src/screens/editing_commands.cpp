#include "screens/editing_commands.h"

#include "screens/event_list.h"

namespace qv {

void add_editing_commands(CommandTable& table) {
    table.add_scan(scan::f1, [](Console& c, State& st) {
        new_event(c, st);
        draw_event_list(c, st, scan::f1);
    });
    table.add_scan(scan::f3, [](Console& c, State& st) {
        delete_event(c, st);
        draw_event_list(c, st, scan::f3);
    });
    // The delay settings belong to the critical mode; elsewhere F6 does nothing.
    table.add_scan(scan::f6, [](Console& c, State& st) {
        if (!st.critical_mode) return;
        edit_delays(c, st);
        draw_event_list(c, st, scan::f6);
    });
}

}  // namespace qv

/*
 * Prepares a loaded table for display. Today's date is read first because both the yearly refresh
 * and the urgency test depend on it; the sort and the drawing come last.
 */
#include "app/load_refresh.h"

#include "console/draw.h"
#include "dates/civil_date.h"
#include "dates/critical_window.h"
#include "dates/day_number.h"
#include "dates/year_refresh.h"
#include "screens/critical_position.h"
#include "screens/event_list.h"
#include "screens/menu_lines.h"
#include "screens/store_screens.h"

namespace qv {
namespace {

void read_today(Console& c, State& st) {
    st.now = c.get_date_time();
    st.today = {{st.now.day, st.now.month, st.now.year}, st.now.weekday, 0};
    st.today.day_number = compute_day_number(st.today.date);
}

}  // namespace

void refresh_after_load(Console& c, State& st) {
    read_today(c, st);
    st.page_top = 1;
    bool found = false;
    // Positioning uses the order as loaded, before the sort.
    for (int i = 1; i <= st.table.event_count; ++i) {
        EventRecord& rec = st.table[i];
        refresh_for_year(rec, st.today.date.year);
        if (!found && st.critical_mode) {
            // Computed after the refresh, so an event is judged on the date it has just been
            // given. Only the first urgent one sets the page.
            const std::int32_t e = compute_day_number(rec.day, rec.month, rec.year);
            if (urgency_of(e, st.today.day_number, st.settings)) {
                st.page_top = i;
                found = true;
            }
        }
    }
    sort_and_index(c, st);
    // Cleared after the refresh and the sort, so that these alone do not make quit_sequence save;
    // only later changes count.
    st.modified = false;
    cursor_off(c);
    draw_main_menu_lines(c, st);
    draw_event_list(c, st, kNoPagingKey);
}

}  // namespace qv

/*
 * Redraws the whole event list and formats its rows. A redraw keeps a fixed order: frame, labels
 * over its border, inner window, then paging, which settles page_top before rows are picked from
 * it. In critical mode the day numbers of today and of the event decide a row's colour and last
 * column. The deletion preview uses the same row format.
 */
#include "screens/event_list.h"

#include "console/attributes.h"
#include "console/draw.h"
#include "dates/civil_date.h"
#include "dates/critical_window.h"
#include "dates/day_number.h"
#include "text/cp437.h"

namespace qv {
namespace {

constexpr char kBar = static_cast<char>(179);
constexpr char kDot = static_cast<char>(250);
constexpr int kRows = 20;
// Slot 4, text 56, date 10, js 2 and three bars make 75. Written from column 2 of the list window,
// a row fills screen columns 3 to 77, so the date starts at 65 and js at 76, under their labels.
constexpr std::size_t kRowWidth = 75;

// The credit string of row 22: exactly 18 characters, columns 34 to 51.
constexpr std::string_view kCredit = " Agenda perpétuel ";

void draw_labels(Console& c, const State& st) {
    for (int y : {1, 22}) {
        write_at(c, 3, y, 78, " N° "_cp);
        write_at(c, 9, y, 78, " Quovarines ");
        write_at(c, 65, y, 78, "JJ/MM/AAAA");
        write_at(c, 76, y, 78, "Js");
    }
    write_at(c, 22, 22, attr::kStatus, " F4=Aide ");
    write_at(c, 34, 22, attr::kList, to_cp437(kCredit));
    write_at(c, 54, 22, attr::kList, " Ver 1.0 ");
    std::string count_label(" ");
    count_label += right_aligned(st.table.event_count, 4);
    count_label += " Enreg. ";
    write_at(c, 22, 1, attr::kQuestion, count_label);
}

// Runs on every redraw, so a page_top left past the end by a deletion is mended too. Stepping less
// than a page above the first event stops at 1 (15 - 20 = -5 gives 1); going further wraps to the
// last twenty: with 50 events, PgUp from 1 gives -19, then 31.
void page(State& st, std::uint8_t key) {
    switch (key) {
        case scan::home:
            st.page_top -= 100;
            break;
        case scan::pgup:
            st.page_top -= 20;
            break;
        case scan::end:
            st.page_top += 100;
            break;
        case scan::pgdn:
            st.page_top += 20;
            break;
        default:
            break;
    }
    const int count = st.table.event_count;
    if (st.page_top >= -18 && st.page_top <= 0) st.page_top = 1;
    if (st.page_top <= -19) st.page_top = count - 19;
    // Must stay last: with 15 events the line above can give -4, which becomes 1 here. Paging past
    // the end also returns to 1.
    if (st.page_top > count || count <= 20) st.page_top = 1;
}

}  // namespace

std::string format_event_row(const EventRecord& rec, std::string_view js) {
    std::string row = right_aligned(rec.slot, 4);
    row += kBar;
    // Other programs may store up to 255 characters: only 56 fit the column.
    std::string text = rec.text.substr(0, kTextWidth);
    text.resize(kTextWidth, kDot);
    row += text;
    row += kBar;
    row += right_aligned(rec.day, 2) + "/" + right_aligned(rec.month, 2) + "/" +
           right_aligned(rec.year, 4);
    row += kBar;
    if (js.size() < 2) row.append(2 - js.size(), ' ');
    row += js;
    // Out-of-range values from a damaged file must not spill onto the next row.
    row.resize(kRowWidth, ' ');
    return row;
}

void draw_event_list(Console& c, State& st, std::uint8_t key) {
    Screen& s = c.screen;
    open_framed_window(c, kListFrame.x1, kListFrame.y1, kListFrame.x2, kListFrame.y2, attr::kList);
    draw_labels(c, st);
    set_list_window(s);
    page(st, key);

    // The key wait refreshes only the date and weekday, so the day number has to catch up here
    // before events are compared with it.
    st.today.day_number = compute_day_number(st.today.date);
    const std::int32_t today = st.today.day_number;

    s.text_attr = attr::kList;
    for (int i = st.page_top; i <= st.page_top + kRows - 1 && i <= st.table.event_count; ++i) {
        const EventRecord& rec = st.table[i];
        s.goto_xy(2, i - st.page_top + 1);
        s.text_attr = attr::kList;
        std::string js = rec.weekday;
        if (st.critical_mode) {
            const std::int32_t d = compute_day_number(rec.day, rec.month, rec.year);
            if (const std::optional<Urgency> u = urgency_of(d, today, st.settings)) {
                s.text_attr = *u == Urgency::overdue ? 64 : *u == Urgency::today ? 112 : 80;
                // The distance carries no sign; the row's colour tells overdue from ahead.
                js = right_aligned(d < today ? today - d : d - today, 2);
            }
        }
        s.write_glyphs(format_event_row(rec, js));
    }
}

}  // namespace qv

// The framed list of events, twenty to a page, on rows 1 to 22.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "screens/state.h"
#include "store/event_record.h"

namespace qv {

// The list's frame on the screen and the window inside it that the rows, and
// the dialogues drawn over the list, write in.
inline constexpr Rect kListFrame{1, 1, 79, 22};
inline constexpr Rect kListInside{2, 2, 78, 21};

inline void set_list_window(Screen& s) {
    s.set_window(kListInside.x1, kListInside.y1, kListInside.x2, kListInside.y2);
}

// The key of a redraw that has no key of its own.
inline constexpr std::uint8_t kNoPagingKey = '*';

// Pages by the scan code (Home, PgUp, End, PgDn), clamps page_top, recomputes
// Today's day number and redraws frame, labels and rows.
void draw_event_list(Console& c, State& st, std::uint8_t key);

// One row as 75 code page 437 characters: slot, text padded with "·" (cut to
// 56 characters), date, and `js` right-aligned in 2 columns.
std::string format_event_row(const EventRecord& rec, std::string_view js);

}  // namespace qv

/*
 * Works out the smallest update for a display by comparing the screen with a copy of what was last
 * sent. The copy is brought up to date in the same pass, so the caller must deliver each result or
 * call one of the forget methods.
 */
#include "console/change_tracker.h"

#include <cstring>
#include <type_traits>

namespace qv {

static_assert(sizeof(Cell) == 2 && std::is_trivially_copyable_v<Cell>, "rows compare as bytes");

void ChangeTracker::forget_all() {
    cells_known_ = false;
    cursor_state_ = kUnknown;
}

Changes ChangeTracker::update(const Screen& screen) {
    Changes changes;
    // Rows are compared whole first: the idle clock changes one or two cells a
    // second, and every other row costs one comparison.
    for (int y = 1; y <= kScreenHeight; ++y) {
        const Cell* cells = &screen.cell(1, y);
        Cell* seen = &shown_[(y - 1) * kScreenWidth];
        int from = 0, to = kScreenWidth;
        if (cells_known_) {
            // Past this test the row has a differing cell, so both scans below stop inside it
            // without a bounds check.
            if (std::memcmp(cells, seen, sizeof(Cell) * kScreenWidth) == 0) continue;
            while (cells[from] == seen[from]) ++from;
            while (cells[to - 1] == seen[to - 1]) --to;
        }
        std::memcpy(seen + from, cells + from, sizeof(Cell) * (to - from));
        // Here from counts from 0 and to is exclusive: differences at indexes 4 and 6 give columns
        // 5 to 7.
        changes.runs[changes.run_count++] = {y, from + 1, to};
        changes.any = true;
    }
    cells_known_ = true;

    const bool visible = screen.cursor_visible();
    // The unknown state equals neither value, so the visibility is then sent whatever it is.
    if (cursor_state_ != (visible ? kShown : kHidden)) {
        changes.cursor_visible = visible;
        cursor_set(visible);
        changes.any = true;
    }
    if (visible) {
        const CursorPlace place{screen.cursor_row(), screen.cursor_column()};
        if (place != cursor_place_) changes.any = true;
        cursor_place_ = place;
        changes.cursor = place;
    } else if (changes.run_count > 0) {
        const ChangedRun& last = changes.runs[changes.run_count - 1];
        changes.cursor = CursorPlace{last.row, last.first};
    }
    return changes;
}

}  // namespace qv

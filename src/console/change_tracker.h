// What a display must be sent to show the screen model, knowing what it shows
// already: the changed run of each row, the cursor's visibility and where the
// cursor waits. It knows nothing of any terminal, so it runs headless.
#pragma once

#include <array>
#include <optional>

#include "console/screen.h"

namespace qv {

// Columns first..last of a row differ from what the display shows (1-based,
// inclusive, as the screen counts them).
struct ChangedRun {
    int row = 0;
    int first = 0, last = 0;
    bool operator==(const ChangedRun&) const = default;
};

struct CursorPlace {
    int row = 0, column = 0;  // 1-based
    bool operator==(const CursorPlace&) const = default;
};

struct Changes {
    std::array<ChangedRun, kScreenHeight> runs{};
    int run_count = 0;
    // Set when the cursor must be shown or hidden.
    std::optional<bool> cursor_visible;
    // Where to leave the cursor: where it is shown, or, hidden, where the last
    // changed run begins, where the next change most likely falls (the clock's
    // seconds), so that writing it costs no move.
    std::optional<CursorPlace> cursor;
    // False when nothing at all must reach the display.
    bool any = false;
};

class ChangeTracker {
  public:
    // What to send for the display to show `screen`; from then on the display
    // is taken to show it.
    Changes update(const Screen& screen);

    // The display's cells are unknown (drawn over, cleared): the next update
    // sends them all.
    void forget_cells() { cells_known_ = false; }
    // Nothing of the display is known, the cursor's visibility included.
    void forget_all();
    // The cursor was shown or hidden by other means than an update.
    void cursor_set(bool visible) { cursor_state_ = visible ? kShown : kHidden; }

  private:
    enum CursorState { kUnknown, kHidden, kShown };

    std::array<Cell, kScreenWidth * kScreenHeight> shown_{};
    bool cells_known_ = false;
    CursorState cursor_state_ = kUnknown;
    CursorPlace cursor_place_{};  // of the cursor last shown
};

}  // namespace qv

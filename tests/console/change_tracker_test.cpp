/*
 * Checks how screen updates are cut down to what the display does not show yet. The tracker
 * remembers the last frame and the cursor state it gave out, and each update compares the screen
 * with them, returning one run of cells per changed row and any cursor change. The first update,
 * having nothing to compare with, covers the whole screen. Forgetting makes the next update send
 * again, and cursor_set tells the tracker of a cursor changed by other means.
 */
#include "console/change_tracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace qv {

// These printers stand in qv itself because argument-dependent lookup, through which GoogleTest
// finds them, does not look into the unnamed namespace.
static std::ostream& operator<<(std::ostream& out, const ChangedRun& r) {
    return out << "row " << r.row << " " << r.first << ".." << r.last;
}
static std::ostream& operator<<(std::ostream& out, const CursorPlace& p) {
    return out << "row " << p.row << " column " << p.column;
}

namespace {

// A new Screen has a visible cursor, so the table of cases has to hide it first.
void hide_cursor(Screen& s) {
    s.set_cursor_shape(0x20, 0);
}

// Rows and columns count from 1, and both ends of a run are included.
std::vector<ChangedRun> all_rows() {
    std::vector<ChangedRun> rows;
    for (int y = 1; y <= kScreenHeight; ++y) rows.push_back({y, 1, kScreenWidth});
    return rows;
}

TEST(ChangeTracker, SendsOnlyWhatTheDisplayDoesNotShow) {
    struct Case {
        const char* name;
        // From a display that shows a blank screen with a hidden cursor.
        std::function<void(Screen&, ChangeTracker&)> between;
        std::vector<ChangedRun> runs;
        // Empty when the display already has the right state; otherwise the state to set.
        std::optional<bool> cursor_visible;
        std::optional<CursorPlace> cursor;
        // False when the display needs nothing done.
        bool any;
    };
    // Cells are addressed column first but runs and places row first: cell(10, 3) gives the run
    // {3, 10, 10} and the cursor place {3, 10}.
    const Case cases[] = {
        {"nothing changed: nothing sent, the cursor left alone",
         [](Screen&, ChangeTracker&) {},
         {},
         std::nullopt,
         std::nullopt,
         false},
        {"a cell rewritten with what it held is no change",
         [](Screen& s, ChangeTracker&) { s.cell(9, 4) = Cell{}; },
         {},
         std::nullopt,
         std::nullopt,
         false},
        {"one cell: its run, and the hidden cursor waits on it",
         [](Screen& s, ChangeTracker&) { s.cell(10, 3).ch = '7'; },
         {{3, 10, 10}},
         std::nullopt,
         CursorPlace{3, 10},
         true},
        {"an attribute alone is a change",
         [](Screen& s, ChangeTracker&) { s.cell(80, 25).attr = 30; },
         {{25, 80, 80}},
         std::nullopt,
         CursorPlace{25, 80},
         true},
        {"two cells of a row: one run from the first to the last",
         [](Screen& s, ChangeTracker&) {
             // The run spans columns 5 to 60, so the 54 unchanged cells between the two are sent
             // as well.
             s.cell(60, 7).ch = 'b';
             s.cell(5, 7).ch = 'a';
         },
         {{7, 5, 60}},
         std::nullopt,
         CursorPlace{7, 5},
         true},
        {"several rows: a run each, the cursor where the last begins",
         [](Screen& s, ChangeTracker&) {
             // Written from the bottom up, yet the runs come out in row order.
             s.cell(70, 24).ch = 'z';
             s.cell(1, 1).ch = 'a';
             s.cell(3, 2).attr = 78;
         },
         {{1, 1, 1}, {2, 3, 3}, {24, 70, 70}},
         std::nullopt,
         CursorPlace{24, 70},
         true},
        {"the cursor shown: sent with its place, no cell",
         [](Screen& s, ChangeTracker&) {
             s.set_cursor_shape(6, 7);
             s.goto_xy(12, 5);
         },
         {},
         true,
         CursorPlace{5, 12},
         true},
        {"cells forgotten: every row again, the cursor's state kept",
         [](Screen&, ChangeTracker& t) { t.forget_cells(); }, all_rows(), std::nullopt,
         CursorPlace{25, 1}, true},
        {"all forgotten: every row and the cursor's state again",
         [](Screen&, ChangeTracker& t) { t.forget_all(); }, all_rows(), false, CursorPlace{25, 1},
         true},
        {"a cursor hidden by other means is not hidden again",
         [](Screen&, ChangeTracker& t) {
             t.forget_cells();
             t.cursor_set(false);
         },
         all_rows(), std::nullopt, CursorPlace{25, 1}, true},
        {"a cursor shown by other means is hidden again",
         [](Screen&, ChangeTracker& t) { t.cursor_set(true); },
         {},
         false,
         std::nullopt,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        hide_cursor(screen);
        ChangeTracker tracker;
        // Sets the starting point: the blank screen and hidden cursor now count as shown, and the
        // next update reports just what the case changed.
        tracker.update(screen);
        c.between(screen, tracker);
        const Changes changes = tracker.update(screen);
        // The first run_count entries alone belong to this update.
        const std::vector<ChangedRun> runs(changes.runs.begin(),
                                           changes.runs.begin() + changes.run_count);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(changes.cursor_visible, c.cursor_visible);
        EXPECT_EQ(changes.cursor, c.cursor);
        EXPECT_EQ(changes.any, c.any);
        // What was sent is shown from then on.
        const Changes again = tracker.update(screen);
        EXPECT_EQ(again.run_count, 0);
        EXPECT_FALSE(again.cursor_visible);
    }
}

// While the cursor is visible its place is given even when unchanged, and the flag tells whether
// there is anything to send. A hidden cursor is placed on the last changed run instead.
TEST(ChangeTracker, AShownCursorIsPlacedAtEveryUpdateButSentOnlyWhenItMoves) {
    Screen screen;
    screen.goto_xy(4, 9);
    ChangeTracker tracker;
    const Changes first = tracker.update(screen);
    EXPECT_EQ(first.run_count, kScreenHeight);  // the first frame is the whole screen
    EXPECT_EQ(first.cursor_visible, true);
    EXPECT_EQ(first.cursor, (CursorPlace{9, 4}));

    const Changes still = tracker.update(screen);
    EXPECT_EQ(still.cursor, (CursorPlace{9, 4}));
    EXPECT_FALSE(still.any);

    screen.goto_xy(5, 9);
    const Changes moved = tracker.update(screen);
    EXPECT_EQ(moved.run_count, 0);
    EXPECT_FALSE(moved.cursor_visible);
    EXPECT_EQ(moved.cursor, (CursorPlace{9, 5}));
    EXPECT_TRUE(moved.any);

    // A change of cells does not move a shown cursor to them.
    screen.cell(70, 20).ch = 'x';
    EXPECT_EQ(tracker.update(screen).cursor, (CursorPlace{9, 5}));
}

}  // namespace
}  // namespace qv

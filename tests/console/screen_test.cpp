/*
 * Checks the in-memory text screen: its window, cursor, attribute and character output. Positions
 * are 1-based and relative to the window for goto_xy, but relative to the screen for cell and
 * row_text. Requests out of range change nothing.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Screen, InvalidWindowIsIgnored) {
    Screen s;
    s.set_window(2, 2, 78, 21);
    // These fail in turn on a column below 1, a column above 80, right before left, bottom above
    // top, and a row above 25.
    for (Rect bad : {Rect{0, 1, 80, 25}, Rect{1, 1, 81, 25}, Rect{10, 5, 9, 6}, Rect{1, 5, 80, 4},
                     Rect{1, 1, 80, 26}}) {
        s.set_window(bad.x1, bad.y1, bad.x2, bad.y2);
        EXPECT_EQ(s.window(), (Rect{2, 2, 78, 21}));
    }
}

TEST(Screen, GotoOutsideWindowIsIgnored) {
    Screen s;
    s.set_window(10, 5, 20, 8);
    s.goto_xy(3, 2);
    s.goto_xy(12, 1);
    s.goto_xy(1, 5);
    s.goto_xy(0, 1);
    EXPECT_EQ(s.where_x(), 3);
    EXPECT_EQ(s.where_y(), 2);
    // Window column 3 is screen column 10 + 3 - 1 = 12, and window row 2 is 5 + 2 - 1 = 6.
    EXPECT_EQ(s.cursor_column(), 12);
    EXPECT_EQ(s.cursor_row(), 6);
}

TEST(Screen, TextWrapsAtWindowEdgeAndScrollsOnLastRow) {
    Screen s;
    s.set_window(1, 1, 5, 2);
    s.text_attr = 30;
    s.clear_window();
    s.write_text("abcdefgh");
    EXPECT_EQ(s.row_text(1, 1, 5), "abcde");
    EXPECT_EQ(s.row_text(2, 1, 5), "fgh  ");
    // "i" and "j" fill columns 4 and 5, the wrap scrolls the window up, and "k" starts the new
    // bottom row.
    s.write_text("ijk");  // fills row 2, wraps on the last row: scrolls
    EXPECT_EQ(s.row_text(1, 1, 5), "fghij");
    EXPECT_EQ(s.row_text(2, 1, 5), "k    ");
    EXPECT_EQ(s.row_text(1, 6, 7), "  ");  // outside the window untouched
    EXPECT_EQ(s.cell(2, 2).attr, 30);
}

TEST(Screen, ControlCharacters) {
    Screen s;
    // Backspace moves the cursor without erasing, so "X" replaces "b"; the line feed below goes
    // down but keeps column 2.
    s.write_text("ab\x08X");
    EXPECT_EQ(s.row_text(1, 1, 3), "aX ");
    s.write_text("\rZ");
    EXPECT_EQ(s.row_text(1, 1, 2), "ZX");
    s.write_text("\nQ");
    EXPECT_EQ(s.row_text(2, 1, 3), " Q ");
    s.write_text("\a");
    EXPECT_EQ(s.take_beeps(), 1);
    EXPECT_EQ(s.take_beeps(), 0);
    EXPECT_EQ(s.row_text(2, 3, 3), " ");
}

TEST(Screen, NumbersRightAligned) {
    Screen s;
    s.write_int(7, 4);
    // A width too small for the number does not cut it: -12 takes three columns.
    s.write_int(-12, 2);
    EXPECT_EQ(s.row_text(1, 1, 7), "   7-12");
}

TEST(Screen, VideoAttributes) {
    Screen s;
    s.text_attr = 14;
    s.low_video();
    // Low video clears the brightness bit (14 - 8 = 6) and high video sets it again.
    EXPECT_EQ(s.text_attr, 6);
    s.high_video();
    EXPECT_EQ(s.text_attr, 14);
    s.norm_video();
    EXPECT_EQ(s.text_attr, 7);
}

TEST(Screen, CursorShape) {
    Screen s;
    s.set_cursor_shape(32, 0);
    EXPECT_FALSE(s.cursor_visible());
    s.set_cursor_shape(3, 4);
    EXPECT_TRUE(s.cursor_visible());
}

}  // namespace
}  // namespace qv

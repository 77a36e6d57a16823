/*
 * Checks the drawing, waiting and keyboard helpers against an in-memory screen, with keys queued
 * by the fixture. Boxes, frames and write_at take screen coordinates, while goto_xy, where_x and
 * write_centred's row count from the active window's corner, so the expected values often convert
 * between the two. The helpers that open a window leave it active with its attribute set, and the
 * tests check that state as well as the cells.
 */
#include "console/draw.h"

#include "support/screen_test.h"

namespace qv {
namespace {

using DrawTest = test::ScreenTest;

TEST_F(DrawTest, WriteAtLeavesWindowAttributeAndCursor) {
    Screen& s = console.screen;
    s.set_window(6, 4, 73, 18);
    s.text_attr = 48;
    s.goto_xy(5, 3);
    // Row 3 lies above the window, which starts at row 4, so the text can land there only if the
    // coordinates are the screen's. The six characters fill columns 7 to 12.
    write_at(console, 7, 3, 63, " Aide ");
    EXPECT_ROW_PART(3, 7, 12, " Aide ");
    EXPECT_ATTR_RUN(7, 12, 3, 63);
    EXPECT_EQ(s.window(), (Rect{6, 4, 73, 18}));
    EXPECT_EQ(s.text_attr, 48);
    EXPECT_EQ(s.where_x(), 5);
    EXPECT_EQ(s.where_y(), 3);
}

TEST_F(DrawTest, WriteCentred) {
    struct Case {
        Rect window;
        int length;
        int expected_column;  // screen column of the first character
    };
    Screen& s = console.screen;
    // The start is screen column 39 - length / 2, rounded down, in both windows: 14 characters
    // give 39 - 7 = 32, 27 give 39 - 13 = 26, and 77 give 39 - 38 = 1.
    for (Case k : {Case{{2, 2, 78, 21}, 14, 32},
                   {{2, 2, 78, 21}, 27, 26},
                   {{1, 1, 80, 25}, 14, 32},
                   {{1, 1, 80, 25}, 27, 26},
                   {{1, 1, 80, 25}, 77, 1}}) {
        s = Screen();
        s.set_window(k.window.x1, k.window.y1, k.window.x2, k.window.y2);
        write_centred(console, 3, std::string(k.length, 'x'));
        // Row 3 is counted within the window, hence row 4 of the screen when the window starts at
        // row 2.
        const int y = k.window.y1 + 2;
        EXPECT_EQ(s.cell(k.expected_column, y).ch, 'x') << k.length << dump();
        EXPECT_EQ(s.cell(k.expected_column - 1, y).ch, ' ') << k.length;
    }
    // 78 to 80 characters: x < 1, written where the cursor stands.
    s = Screen();
    s.goto_xy(5, 10);
    write_centred(console, 3, std::string(78, 'y'));
    EXPECT_EQ(s.cell(5, 10).ch, 'y');
    EXPECT_EQ(s.cell(4, 10).ch, ' ');
    // Longer texts are cut to 80 characters.
    s = Screen();
    s.goto_xy(1, 1);
    write_centred(console, 3, std::string(90, 'z'));
    EXPECT_ROW(1, std::string(80, 'z'));
    EXPECT_ROW(2, std::string(80, ' '));
}

TEST_F(DrawTest, ShadowedBoxLeavesWindowOnTheWholeBox) {
    open_shadowed_box(console, 1, 1, 79, 24, 30, 64);
    const Screen& s = console.screen;
    EXPECT_EQ(s.window(), (Rect{1, 1, 79, 24}));
    EXPECT_EQ(s.text_attr, 30);
    EXPECT_ROW_PART(1, 1, 2, "╔═");
    EXPECT_ROW_PART(24, 78, 79, "═╝");
    // The shadow is the box moved one column right and one row down, so it shows in column 80 from
    // row 2 and in row 25 from column 2; the two corner cells checked below keep attribute 7.
    for (int y = 2; y <= 25; ++y) EXPECT_EQ(attr(80, y), 64) << y;
    EXPECT_ATTR_RUN(2, 80, 25, 64);
    EXPECT_EQ(attr(80, 1), 7) << "column 80 of row 1 untouched";
    EXPECT_EQ(attr(1, 25), 7) << "column 1 of row 25 untouched";
    EXPECT_ATTR_RUN(2, 78, 12, 30);
}

TEST_F(DrawTest, ShadowedWindowHasASingleFrameAndItsInterior) {
    open_shadowed_window(console, 5, 3, 74, 19, 63, 78);
    const Screen& s = console.screen;
    EXPECT_EQ(s.window(), (Rect{6, 4, 73, 18}));
    EXPECT_ROW_PART(3, 5, 6, "┌─");
    EXPECT_ROW_PART(19, 73, 74, "─┘");
    EXPECT_ROW_PART(10, 5, 5, "│");
    EXPECT_EQ(attr(75, 4), 78);
    EXPECT_EQ(attr(6, 20), 78);
    EXPECT_EQ(attr(5, 20), 7);
    EXPECT_EQ(attr(75, 3), 7);
}

TEST_F(DrawTest, FramedWindowClearsItsInterior) {
    // Planted so that the blank found later proves the interior was cleared and not merely blank
    // from the start.
    console.screen.cell(40, 10) = {'X', 7};
    open_framed_window(console, 1, 1, 79, 22, 30);
    EXPECT_EQ(console.screen.window(), (Rect{2, 2, 78, 21}));
    EXPECT_EQ(ch(40, 10), ' ');
    EXPECT_ATTR_RUN(1, 79, 10, 30);
    EXPECT_EQ(attr(80, 10), 7);
    EXPECT_ROW_PART(22, 1, 3, "╚══");
}

TEST_F(DrawTest, SmallFramesOnlyCorners) {
    draw_double_frame(console, 1, 1, 2, 2);
    EXPECT_ROW_PART(1, 1, 3, "╔╗ ");
    EXPECT_ROW_PART(2, 1, 3, "╚╝ ");
}

TEST_F(DrawTest, CursorShape) {
    cursor_off(console);
    EXPECT_FALSE(console.screen.cursor_visible());
    cursor_on(console);
    EXPECT_TRUE(console.screen.cursor_visible());
}

TEST_F(DrawTest, WaitSecondsCountsTicks) {
    struct Case {
        double seconds;
        int ticks;
    };
    // The counts fit the PC's 18.2 ticks a second, rounded up: 0.2 s is 3.64 ticks and waits 4,
    // and 2 s is 36.4 and waits 37.
    for (Case k : {Case{1.0, 19}, {0.2, 4}, {0.1, 2}, {2.0, 37}}) {
        const std::int32_t t0 = console.clock_ticks();
        wait_seconds(console, k.seconds);
        EXPECT_EQ(console.clock_ticks() - t0, k.ticks) << k.seconds;
    }
}

TEST_F(DrawTest, FlushKeepsAHeldBackScanCode) {
    ext(scan::f1);
    key('a');
    key('b');
    // An extended key arrives as two reads, 0 and then the scan code. The flush falls between
    // them: it drops 'a' and 'b' but must keep the scan code, or the caller that has read the 0
    // would miss its second half.
    EXPECT_EQ(console.read_key().code, 0);
    flush_keyboard(console);
    EXPECT_TRUE(console.key_pressed());
    EXPECT_EQ(console.read_key().code, scan::f1);
    EXPECT_FALSE(console.key_pressed());
}

TEST_F(DrawTest, CtrlCEndsWithStatus255) {
    key(kCtrlC);
    EXPECT_EQ(run_to_end([&] { console.read_key(); }), 255);
    EXPECT_ROW_PART(1, 1, 3, "^C ");
    EXPECT_EQ(console.screen.where_y(), 2);
}

}  // namespace
}  // namespace qv

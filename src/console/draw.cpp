/*
 * Draws frames, windows and texts through the shared Screen, and times waits on the tick clock.
 * Cursor positions count from the active window, so helpers given screen corners select the full
 * screen before drawing a frame. The functions that open a window or box leave it active for the
 * caller to write in, while write_at puts back the state it changed.
 */
#include "console/draw.h"

#include <algorithm>
#include <cstdio>

#include "console/attributes.h"

namespace qv {
namespace {

// The two sets below are initialised by position, so the order of these members matters.
struct FramePieces {
    std::uint8_t top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};
constexpr FramePieces kSingle{218, 196, 191, 179, 192, 217};
constexpr FramePieces kDouble{201, 205, 187, 186, 200, 188};

// The top and bottom edges rely on each character moving the cursor on by one; the sides need a
// move per piece. From x1 = 1 to x2 = 5, three horizontals fill columns 2 to 4.
void draw_frame(Screen& s, int x1, int y1, int x2, int y2, const FramePieces& p) {
    s.goto_xy(x1, y1);
    s.write_char(p.top_left);
    for (int x = x1 + 1; x <= x2 - 1; ++x) s.write_char(p.horizontal);
    s.write_char(p.top_right);
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
        s.goto_xy(x1, y);
        s.write_char(p.vertical);
        s.goto_xy(x2, y);
        s.write_char(p.vertical);
    }
    s.goto_xy(x1, y2);
    s.write_char(p.bottom_left);
    for (int x = x1 + 1; x <= x2 - 1; ++x) s.write_char(p.horizontal);
    s.write_char(p.bottom_right);
}

// The shadow is the box moved one column right and one row down: 10,5 to 30,12 shades 11,6 to
// 31,13. It must be painted first, so that the box then covers all but its right and bottom edges.
void paint_shadow(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t shadow_attr) {
    s.text_attr = shadow_attr;
    s.set_window(x1 + 1, y1 + 1, x2 + 1, y2 + 1);
    s.clear_window();
}

}  // namespace

void cursor_off(Console& c) {
    c.screen.set_cursor_shape(32, 0);
}
void cursor_on(Console& c) {
    c.screen.set_cursor_shape(3, 4);
}

void draw_single_frame(Console& c, int x1, int y1, int x2, int y2) {
    draw_frame(c.screen, x1, y1, x2, y2, kSingle);
}

void draw_double_frame(Console& c, int x1, int y1, int x2, int y2) {
    draw_frame(c.screen, x1, y1, x2, y2, kDouble);
}

void open_framed_window(Console& c, int x1, int y1, int x2, int y2, std::uint8_t attr) {
    Screen& s = c.screen;
    s.text_attr = attr;
    s.set_window(1, 1, kScreenWidth, kScreenHeight);
    draw_double_frame(c, x1, y1, x2, y2);
    // The window shrinks by one cell on each side before the clear, which would otherwise wipe the
    // frame just drawn.
    s.set_window(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    s.clear_window();
}

void open_shadowed_window(Console& c, int x1, int y1, int x2, int y2, std::uint8_t attr,
                          std::uint8_t shadow_attr) {
    Screen& s = c.screen;
    paint_shadow(s, x1, y1, x2, y2, shadow_attr);
    s.set_window(1, 1, kScreenWidth, kScreenHeight);
    s.text_attr = attr;
    draw_single_frame(c, x1, y1, x2, y2);
    s.set_window(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    s.clear_window();
}

void open_shadowed_box(Console& c, int x1, int y1, int x2, int y2, std::uint8_t attr,
                       std::uint8_t shadow_attr) {
    Screen& s = c.screen;
    paint_shadow(s, x1, y1, x2, y2, shadow_attr);
    s.set_window(1, 1, kScreenWidth, kScreenHeight);
    s.text_attr = attr;
    // This box is cleared out to its edges, so the frame has to come afterwards. The window left
    // active includes the frame: position 1,1 is its corner.
    s.set_window(x1, y1, x2, y2);
    s.clear_window();
    s.set_window(1, 1, kScreenWidth, kScreenHeight);
    draw_double_frame(c, x1, y1, x2, y2);
    s.set_window(x1, y1, x2, y2);
}

void clear_full_screen(Screen& s) {
    s.set_window(1, 1, kScreenWidth, kScreenHeight);
    s.text_attr = attr::kPlain;
    s.clear_window();
}

void write_at(Console& c, int x, int y, std::uint8_t attr, std::string_view text) {
    Screen& s = c.screen;
    const Rect window = s.window();
    const std::uint8_t saved_attr = s.text_attr;
    const int cx = s.where_x(), cy = s.where_y();
    s.set_window(1, 1, kScreenWidth, kScreenHeight);
    s.text_attr = attr;
    s.goto_xy(x, y);
    s.write_text(text.substr(0, 255));
    s.set_window(window.x1, window.y1, window.x2, window.y2);
    s.text_attr = saved_attr;
    // The saved position is relative to the caller's window, so that window must be back before
    // the cursor moves.
    s.goto_xy(cx, cy);
}

void write_line(Console& c, std::string_view s) {
    c.screen.write_text(s);
    c.screen.new_line();
}

std::string right_aligned(long n, int width) {
    char buf[32];
    // The width is a minimum: 1234 in 2 columns still gives all four digits.
    std::snprintf(buf, sizeof buf, "%*ld", width, n);
    return buf;
}

void write_centred(Console& c, int y, std::string_view text) {
    Screen& s = c.screen;
    text = text.substr(0, 80);
    const int length = static_cast<int>(text.size());
    // In a window 78 wide, 10 characters start at column 77 / 2 - 5 = 33. When the text is too
    // wide x falls below 1, and it is written from the current cursor position instead.
    const int x = (s.window().width() - 1) / 2 - length / 2;
    if (x >= 1) s.goto_xy(x, y);
    s.write_text(text);
}

void wait_seconds(Console& c, double seconds) {
    const std::int32_t t0 = c.clock_ticks();
    const double needed = 18.2 * seconds;
    // One second needs more than 18.2 whole ticks, so the loop ends at a difference of 19. Even
    // zero seconds waits for the next tick.
    while (c.clock_ticks() - t0 <= needed) {
        // Sleep to the start of the next tick instead of polling.
        const std::int64_t now = c.monotonic_ms();
        const std::int64_t next_tick =
            (static_cast<std::int64_t>(c.clock_ticks()) + 1) * 10000 / 182;
        // The division above rounds down, hence the extra millisecond: tick 1 computes as 54 ms
        // but the counter reaches it at 55. The minimum of 1 covers a tick that began between the
        // two clock readings.
        c.sleep_ms(static_cast<int>(std::max<std::int64_t>(1, next_tick - now + 1)));
    }
}

void flush_keyboard(Console& c) {
    c.flush_keyboard();
}

}  // namespace qv

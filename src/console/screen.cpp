/*
 * Keeps the text screen as cells, with a window that bounds clearing, writing and scrolling. Text
 * passes from write_text through write_char, which acts on control bytes, to write_glyph, which
 * fills a cell and moves the cursor; line_feed scrolls when the bottom row is reached. The cursor
 * is stored in screen coordinates and stays inside the window.
 */
#include "console/screen.h"

#include <cstdio>

#include "text/cp437.h"

namespace qv {

Screen::Screen() = default;

void Screen::set_window(int x1, int y1, int x2, int y2) {
    // A window that does not fit is ignored whole: the former window and cursor stay.
    if (x1 < 1 || y1 < 1 || x2 > kScreenWidth || y2 > kScreenHeight || x1 > x2 || y1 > y2) return;
    window_ = {x1, y1, x2, y2};
    cursor_x_ = x1;
    cursor_y_ = y1;
}

void Screen::clear_window() {
    for (int y = window_.y1; y <= window_.y2; ++y)
        for (int x = window_.x1; x <= window_.x2; ++x) cell(x, y) = {' ', text_attr};
    cursor_x_ = window_.x1;
    cursor_y_ = window_.y1;
}

void Screen::goto_xy(int x, int y) {
    // Window-relative and 1-based: in a window starting at column 10, x = 3 is screen column 12. A
    // place outside the window leaves the cursor alone.
    if (x < 1 || y < 1 || x > window_.width() || y > window_.height()) return;
    cursor_x_ = window_.x1 + x - 1;
    cursor_y_ = window_.y1 + y - 1;
}

void Screen::scroll_window_up() {
    // Goes from the top down, so that each row is copied before it is overwritten.
    for (int y = window_.y1; y < window_.y2; ++y)
        for (int x = window_.x1; x <= window_.x2; ++x) cell(x, y) = cell(x, y + 1);
    for (int x = window_.x1; x <= window_.x2; ++x) cell(x, window_.y2) = {' ', text_attr};
}

void Screen::line_feed() {
    if (cursor_y_ < window_.y2)
        ++cursor_y_;
    else
        scroll_window_up();
}

void Screen::write_char(std::uint8_t c) {
    switch (c) {
        case 7:
            ++beeps_;
            return;
        case 8:
            // Moves back without erasing, and stops at the window's left edge.
            if (cursor_x_ > window_.x1) --cursor_x_;
            return;
        case 10:
            line_feed();
            return;
        case 13:
            cursor_x_ = window_.x1;
            return;
        default:
            break;
    }
    write_glyph(c);
}

void Screen::write_glyph(std::uint8_t c) {
    cell(cursor_x_, cursor_y_) = {c, text_attr};
    if (cursor_x_ < window_.x2) {
        ++cursor_x_;
    } else {
        // The wrap comes as soon as the last column is filled, so a glyph written in the bottom
        // right corner scrolls the window at once.
        cursor_x_ = window_.x1;
        line_feed();
    }
}

void Screen::write_text(std::string_view s) {
    for (char ch : s) write_char(static_cast<std::uint8_t>(ch));
}

// Control bytes are drawn here too: byte 7 fills a cell and does not beep.
void Screen::write_glyphs(std::string_view s) {
    for (char ch : s) write_glyph(static_cast<std::uint8_t>(ch));
}

// The width is a minimum: 42 in width 5 gets three blanks before it, and a longer number is
// written whole.
void Screen::write_int(long n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, n);
    write_text(buf);
}

void Screen::new_line() {
    cursor_x_ = window_.x1;
    line_feed();
}

void Screen::set_cursor_shape(int start, int /*end*/) {
    // Only the 0x20 bit of start counts: when set, it hides the cursor.
    cursor_visible_ = (start & 0x20) == 0;
}

int Screen::take_beeps() {
    int n = beeps_;
    beeps_ = 0;
    return n;
}

std::string Screen::row_text(int y, int from, int to) const {
    std::string out;
    for (int x = from; x <= to; ++x) append_utf8(out, cp437_to_unicode(cell(x, y).ch));
    return out;
}

}  // namespace qv

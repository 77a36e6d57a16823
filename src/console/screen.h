// The in-memory 80x25 text screen: the only truth about what is displayed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

inline constexpr int kScreenWidth = 80;
inline constexpr int kScreenHeight = 25;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 7;
    bool operator==(const Cell&) const = default;
};

struct Rect {
    int x1 = 1, y1 = 1, x2 = kScreenWidth, y2 = kScreenHeight;
    bool operator==(const Rect&) const = default;
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
};

// Cells, active window, window-relative cursor and text attribute, with the
// write operations of a PC text console. Pure: beeps are counted, not played.
class Screen {
  public:
    Screen();

    const Cell& cell(int x, int y) const { return cells_[index(x, y)]; }
    Cell& cell(int x, int y) { return cells_[index(x, y)]; }

    std::uint8_t text_attr = 7;

    void set_window(int x1, int y1, int x2, int y2);
    const Rect& window() const { return window_; }
    void clear_window();
    void goto_xy(int x, int y);
    int where_x() const { return cursor_x_ - window_.x1 + 1; }
    int where_y() const { return cursor_y_ - window_.y1 + 1; }
    // Absolute cursor position, for showing the cursor on the terminal.
    int cursor_column() const { return cursor_x_; }
    int cursor_row() const { return cursor_y_; }

    void low_video() { text_attr &= ~0x08; }
    void high_video() { text_attr |= 0x08; }
    void norm_video() { text_attr = kStartAttr; }

    // Text is code page 437 bytes; 7, 8, 10 and 13 beep, step left, go down
    // and return left, as on a PC console.
    void write_text(std::string_view s);
    void write_char(std::uint8_t c);
    // Stored and typed text: every byte is its glyph (7 is •, 13 is ♪).
    void write_glyphs(std::string_view s);
    void write_glyph(std::uint8_t c);
    void write_int(long n, int width);
    void new_line();

    void set_cursor_shape(int start, int end);
    bool cursor_visible() const { return cursor_visible_; }

    // Beeps asked for by character 7 since the last call.
    int take_beeps();

    // A row's text as UTF-8, columns from..to inclusive.
    std::string row_text(int y, int from = 1, int to = kScreenWidth) const;

  private:
    static int index(int x, int y) { return (y - 1) * kScreenWidth + (x - 1); }
    void line_feed();
    void scroll_window_up();

    std::array<Cell, kScreenWidth * kScreenHeight> cells_{};
    Rect window_{};
    int cursor_x_ = 1, cursor_y_ = 1;
    static constexpr std::uint8_t kStartAttr = 7;  // light gray on black, as the console starts
    bool cursor_visible_ = true;
    int beeps_ = 0;
};

}  // namespace qv

// Drawing and timing helpers shared by every screen: cursor, frames, boxes,
// texts at fixed places, centred texts, timed waits and keyboard flushing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace qv {

void cursor_off(Console& c);
void cursor_on(Console& c);

// Corners are window-relative; drawn in the current text attribute.
void draw_single_frame(Console& c, int x1, int y1, int x2, int y2);
void draw_double_frame(Console& c, int x1, int y1, int x2, int y2);

// Screen corners. Each leaves text_attr = attr.
void open_framed_window(Console& c, int x1, int y1, int x2, int y2, std::uint8_t attr);
void open_shadowed_window(Console& c, int x1, int y1, int x2, int y2, std::uint8_t attr,
                          std::uint8_t shadow_attr);
void open_shadowed_box(Console& c, int x1, int y1, int x2, int y2, std::uint8_t attr,
                       std::uint8_t shadow_attr);

// The whole screen as the window, blank in yellow on black: where start-up,
// the calendar, the saver and the ways out write.
void clear_full_screen(Screen& s);

// Writes at a screen position; the window, text_attr and cursor stay as they were.
void write_at(Console& c, int x, int y, std::uint8_t attr, std::string_view s);
// Writes s at the cursor in text_attr, then a line end: the lines of the
// messages written on the whole screen.
void write_line(Console& c, std::string_view s);

// A number right-aligned in `width` columns, blank-padded.
std::string right_aligned(long n, int width);

// Centred on a window row, in the current text_attr.
void write_centred(Console& c, int y, std::string_view s);

// Returns once more than 18.2 * seconds clock ticks have passed; sleeps meanwhile.
void wait_seconds(Console& c, double seconds);

void flush_keyboard(Console& c);

}  // namespace qv

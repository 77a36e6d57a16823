#include "console/terminal/colour_map.h"

namespace qv {
namespace {

// Pair 0 cannot be redefined, so on 8 colours the slot of black on black
// trades places with white on black, the terminal's default.
constexpr int kDefaultSlot = 7;

// On 16 colours pair 0 is the list's yellow on blue. ncurses ends every
// update by going back to pair 0 without attributes, so an update inside the
// list (the clock's second, a page) then needs no colour change around it.
constexpr int kRestingAttr = 0x1E;

constexpr int kBlack = 0, kBlue = 1, kRed = 4, kMagenta = 5;

int eight_colour_slot(int fg, int bg) {
    const int slot = fg + 8 * bg;
    if (slot == 0) return kDefaultSlot;
    if (slot == kDefaultSlot) return 0;
    return slot;
}

}  // namespace

short ansi_colour(int pc) {
    const int base = pc & 7;
    const int swapped = (base & 2) | ((base & 1) << 2) | ((base & 4) >> 2);
    return static_cast<short>(swapped | (pc & 8));
}

CellStyle style_for(std::uint8_t attr, ColourDepth depth) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    CellStyle style;
    style.blink = (attr & 0x80) != 0;
    switch (depth) {
        case ColourDepth::sixteen:
            style.pair = (attr & 0x7F) == kRestingAttr ? 0 : static_cast<short>(1 + fg + 16 * bg);
            break;
        case ColourDepth::eight:
            style.pair = static_cast<short>(eight_colour_slot(fg & 7, bg));
            style.bold = fg >= 8;
            break;
        case ColourDepth::none:
            style.bold = fg >= 8 || bg == kRed;
            style.reverse = bg != kBlack && bg != kBlue && bg != kMagenta;
            style.underline = bg == kMagenta;
            break;
    }
    return style;
}

PairColours pair_colours(short pair, ColourDepth depth) {
    int fg = 7, bg = 0;
    if (depth == ColourDepth::sixteen) {
        const int index = pair == 0 ? 1 + kRestingAttr : pair;
        fg = (index - 1) % 16;
        bg = (index - 1) / 16;
    } else if (depth == ColourDepth::eight) {
        const int slot = pair == 0 ? kDefaultSlot : pair == kDefaultSlot ? 0 : pair;
        fg = slot % 8;
        bg = slot / 8;
    }
    return {ansi_colour(fg), ansi_colour(bg)};
}

int pair_count(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::sixteen:
            return 129;
        case ColourDepth::eight:
            return 64;
        case ColourDepth::none:
            break;
    }
    return 0;
}

}  // namespace qv

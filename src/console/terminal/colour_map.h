// PC text attributes as terminal colours and video attributes.
#pragma once

#include <cstdint>

namespace qv {

enum class ColourDepth { none, eight, sixteen };

struct CellStyle {
    short pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool operator==(const CellStyle&) const = default;
};

struct PairColours {
    short fg = 0, bg = 0;  // terminal (ANSI) colour numbers
};

// The ANSI number of a PC colour 0..15: red and blue bits swap.
short ansi_colour(int pc_colour);

// How a cell with this attribute byte is drawn.
//  16 colours: a pair for every foreground on every background; yellow on
//  blue, the list's colours, is pair 0 (the colours ncurses rests in between
//  updates), the others are pairs 1..128.
//  8 colours: pairs 0..63, bright foregrounds through bold; pair 0 is white
//  on black.
//  No colour: bright through bold; a red background (overdue rows, labels,
//  questions) in bold reverse video, magenta (coming rows) underlined, and
//  reverse video for the other backgrounds but black and blue (today's
//  rows), so the three kinds of critical rows stay apart.
CellStyle style_for(std::uint8_t attr, ColourDepth depth);

// The colours of a pair (0..128 for 16 colours, 0..63 for 8); those of pair
// 0 are given to ncurses as the default colours.
PairColours pair_colours(short pair, ColourDepth depth);

int pair_count(ColourDepth depth);

}  // namespace qv

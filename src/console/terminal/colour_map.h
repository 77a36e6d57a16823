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
    bool operator==(const CellStyle&) const = default;
};

struct PairColours {
    short fg = 0, bg = 0;  // terminal (ANSI) colour numbers
};

// The ANSI number of a PC colour 0..15: red and blue bits swap.
short ansi_colour(int pc_colour);

// How a cell with this attribute byte is drawn.
//  16 colours: pairs 1..128 for every foreground on every background.
//  8 colours: pairs 0..63, bright foregrounds through bold; pair 0 is white
//  on black, the terminal's default colours once set so.
//  No colour: bright through bold, and reverse video for every background
//  but black and blue, so the critical rows, labels and questions stand out.
CellStyle style_for(std::uint8_t attr, ColourDepth depth);

// The colours to give a pair (1..128 for 16 colours, 1..63 for 8).
PairColours pair_colours(short pair, ColourDepth depth);

int pair_count(ColourDepth depth);

}  // namespace qv

// What the terminal is sent for each code page 437 byte of the screen.
#pragma once

#include <array>

#include "text/locale_charset.h"

namespace qv {

struct TerminalGlyph {
    wchar_t ch = L' ';
    // ch is a letter of the terminal's line-drawing set ('q' a horizontal
    // line), drawn with A_ALTCHARSET.
    bool line_drawing = false;
};

// Under UTF-8 every byte is its Unicode glyph. Under a set of one byte a
// character, a glyph the set lacks is drawn with the terminal's line-drawing
// set where it has a likeness there (the frames' lines, as single lines;
// blocks, arrows, bullets), else as "?".
std::array<TerminalGlyph, 256> glyph_map(const LocaleCharset& set);

}  // namespace qv

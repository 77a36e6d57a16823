// How ncurses is set up for the program: output in UTF-8, raw keys with the
// sequences real terminals send, and the PC colours.
#pragma once

#include "console/terminal/colour_map.h"

namespace qv {

// Glyphs above 127 are blanks to ncursesw unless the locale is UTF-8: the
// program's own text is code page 437, so only the output encoding matters.
// Called before the terminal is set up.
void use_utf8_output();

// Raw keys, no echo, no wait, the keypad decoded and the extra sequences
// known, on the terminal just set up.
void set_input_modes();

// Starts the colours with as many PC colours as the terminal has, every
// colour pair set up.
ColourDepth set_up_colours();

}  // namespace qv

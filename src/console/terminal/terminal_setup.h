// How ncurses is set up for the program: output in UTF-8, raw keys with the
// sequences real terminals send, and the PC colours.
#pragma once

#include "console/terminal/colour_map.h"
#include "text/locale_charset.h"

namespace qv {

// The terminal's character set is the locale's (LC_CTYPE). Under a set of one
// byte a character (ISO-8859-1...) the locale stays: ncursesw writes its
// bytes. Otherwise LC_CTYPE becomes UTF-8 if it is not: ncursesw draws every
// glyph above 127 as a blank in the C locale, whose terminal most often takes
// UTF-8. Called once, before the terminal is set up.
LocaleCharset set_up_locale();

// Raw keys, no echo, no wait, the keypad decoded and the extra sequences
// known, on the terminal just set up.
void set_input_modes();

// Starts the colours with as many PC colours as the terminal has, every
// colour pair set up.
ColourDepth set_up_colours();

}  // namespace qv

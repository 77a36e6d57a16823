// How much room a text takes in the events' face, DejaVu Sans Condensed, by
// the font's own advances: what the HTML page needs to know, without a font
// library, to lay its cells out as the PDF does.
#pragma once

#include <string_view>

namespace qv {

// The line height of the face, in ems: its ascent and descent.
inline constexpr double kEventLineHeight = 1.164;

// The width of a UTF-8 text on one line, in ems.
double text_width_em(std::string_view utf8);

// The lines a text takes wrapped to `width` ems: at blanks, and inside a
// word only when the word alone is wider than a line.
int wrapped_lines(std::string_view utf8, double width);

}  // namespace qv

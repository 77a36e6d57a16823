#include "console/terminal/glyph_map.h"

#include <string_view>

#include "text/cp437.h"

namespace qv {
namespace {

// Glyphs of code page 437 and the letter of the VT100 line-drawing set that
// looks most like each; double and mixed lines become single ones.
struct LineDrawing {
    std::u32string_view glyphs;
    wchar_t letter;
};
constexpr LineDrawing kLineDrawing[] = {
    {U"─═", L'q'},   {U"│║", L'x'},   {U"┌╔╒╓", L'l'},   {U"┐╗╕╖", L'k'}, {U"└╚╘╙", L'm'},
    {U"┘╝╛╜", L'j'}, {U"├╠╞╟", L't'}, {U"┤╣╡╢", L'u'},   {U"┬╦╤╥", L'w'}, {U"┴╩╧╨", L'v'},
    {U"┼╬╪╫", L'n'}, {U"░▒▓", L'a'},  {U"█▄▌▐▀■", L'0'}, {U"↑▲", L'-'},   {U"↓▼", L'.'},
    {U"←◄", L','},   {U"→►", L'+'},   {U"•◘○◙∙", L'~'},  {U"≤", L'y'},    {U"≥", L'z'},
    {U"π", L'{'},    {U"±", L'g'},    {U"°", L'f'},      {U"£", L'}'},    {U"♦", L'`'},
};

TerminalGlyph stand_in(char32_t glyph) {
    for (const LineDrawing& l : kLineDrawing)
        if (l.glyphs.find(glyph) != std::u32string_view::npos) return {l.letter, true};
    return {L'?', false};
}

}  // namespace

std::array<TerminalGlyph, 256> glyph_map(const LocaleCharset& set) {
    std::array<TerminalGlyph, 256> map{};
    for (int b = 0; b < 256; ++b) {
        const char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(b));
        map[b] = set.utf8() || set.byte_of(glyph) ? TerminalGlyph{static_cast<wchar_t>(glyph)}
                                                  : stand_in(glyph);
    }
    return map;
}

}  // namespace qv

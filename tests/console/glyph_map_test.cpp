/*
 * Checks the table that turns each code page 437 byte into what the terminal is sent. Under UTF-8
 * that is the byte's own Unicode character. Under a single-byte set, characters the set has are
 * kept, others fall back to line-drawing letters, and what has neither becomes a question mark.
 */
#include "console/terminal/glyph_map.h"

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace qv {
namespace {

TEST(GlyphMap, Utf8SendsEveryGlyphAsItIs) {
    const auto map = glyph_map(LocaleCharset());
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(map[b].ch, static_cast<wchar_t>(cp437_to_unicode(static_cast<std::uint8_t>(b))));
        EXPECT_FALSE(map[b].line_drawing) << b;
    }
}

TEST(GlyphMap, ASingleByteSetKeepsItsOwnAndDrawsTheRestWithLines) {
    // Single and double lines share a letter here: 0xC4 and 0xCD both give q.
    const auto map = glyph_map(LocaleCharset("ISO-8859-1"));
    const struct {
        std::uint8_t byte;
        wchar_t ch;
        bool line_drawing;
    } cases[] = {
        {'A', L'A', false},  {0x82, L'é', false}, {0x15, L'§', false}, {0xFA, L'·', false},
        {0xCD, L'q', true},  {0xC4, L'q', true},  {0xBA, L'x', true},  {0xC9, L'l', true},
        {0xBC, L'j', true},  {0xB1, L'a', true},  {0x18, L'-', true},  {0x04, L'`', true},
        {0x03, L'?', false}, {0x7F, L'?', false}, {0x00, L' ', false},
    };
    for (const auto& c : cases) {
        // Cast because a uint8_t would print as a character.
        EXPECT_EQ(map[c.byte].ch, c.ch) << int(c.byte);
        EXPECT_EQ(map[c.byte].line_drawing, c.line_drawing) << int(c.byte);
    }
}

}  // namespace
}  // namespace qv

/*
 * Checks the code page 437 table in both directions, then the string conversions and the UTF-8
 * decoder.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Cp437, GlyphsBothWays) {
    struct Case {
        std::uint8_t byte;
        char32_t code_point;
    };
    for (Case c : {Case{1, U'☺'}, Case{4, U'♦'}, Case{24, U'↑'}, Case{25, U'↓'}, Case{127, U'⌂'},
                   Case{130, U'é'}, Case{133, U'à'}, Case{179, U'│'}, Case{186, U'║'},
                   Case{201, U'╔'}, Case{205, U'═'}, Case{236, U'∞'}, Case{250, U'·'},
                   Case{254, U'■'}, Case{255, U'\u00A0'}}) {
        EXPECT_EQ(cp437_to_unicode(c.byte), c.code_point) << int(c.byte);
        EXPECT_EQ(unicode_to_cp437(c.code_point), c.byte) << int(c.byte);
    }
    // Byte 0 reads as a space but a space is written as 32, so byte 0 does not survive a round
    // trip.
    EXPECT_EQ(cp437_to_unicode(0), U' ');
    EXPECT_EQ(unicode_to_cp437(U' '), 32);
    EXPECT_FALSE(unicode_to_cp437(U'€').has_value());
}

TEST(Cp437, Utf8Conversions) {
    // The euro sign has no byte here and is dropped, which leaves the space before it.
    EXPECT_EQ(to_cp437("Pâques €"), std::string("P\x83ques "));
    EXPECT_EQ(to_utf8("\x82t\x82"), "été");
    EXPECT_EQ("Problème"_cp, std::string("Probl\x8Ame"));
    char32_t c = 0;
    EXPECT_EQ(decode_utf8("\xC3", c), 0);    // incomplete
    EXPECT_EQ(decode_utf8("\xC3(", c), -1);  // malformed
    // The length counts the bytes of the one character decoded: E2 94 82 gives code point 2502
    // hex.
    EXPECT_EQ(decode_utf8("\xE2\x94\x82", c), 3);
    EXPECT_EQ(c, U'│');
}

}  // namespace
}  // namespace qv

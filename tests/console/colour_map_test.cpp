/*
 * Pins how a one-byte PC text attribute becomes a terminal style at three colour depths. The
 * tables run through check, which asks style_for for a style and then decodes its pair number with
 * pair_colours, so a case states colours and not pair numbers. At sixteen colours the pair carries
 * the brightness, at eight bold does, and without colour the differences rest on bold, blink,
 * reverse and underline.
 */
#include "console/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <set>

namespace qv {
namespace {

// The two numberings swap bits 0 and 2, while bit 1 and the brightness bit stay: 1 (001) becomes 4
// (100), 3 (011) becomes 6 (110), and 14 becomes 11.
TEST(AnsiColour, RedAndBlueSwap) {
    const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansi_colour(pc), expected[pc]) << pc;
}

struct StyleCase {
    // The low four bits are the foreground, the next three the background, and bit 7 blinks: 158
    // is 0x9E, so foreground 14, background 1 and blink. Held as an int, it prints as a number in
    // failure messages, where a std::uint8_t would print as a character.
    int attr;
    PairColours colours;  // of the pair the cell is drawn with
    bool bold, blink, reverse;
    bool underline = false;
};

void check(ColourDepth depth, const StyleCase& c) {
    const CellStyle style = style_for(static_cast<std::uint8_t>(c.attr), depth);
    EXPECT_EQ(style.bold, c.bold) << c.attr;
    EXPECT_EQ(style.blink, c.blink) << c.attr;
    EXPECT_EQ(style.reverse, c.reverse) << c.attr;
    EXPECT_EQ(style.underline, c.underline) << c.attr;
    const PairColours colours = pair_colours(style.pair, depth);
    EXPECT_EQ(colours.fg, c.colours.fg) << c.attr;
    EXPECT_EQ(colours.bg, c.colours.bg) << c.attr;
}

TEST(StyleFor, SixteenColoursUseTheBrightColoursThemselves) {
    const StyleCase cases[] = {
        {30, {11, 4}, false, false, false},  // yellow on blue: the list
        {158, {11, 4}, false, true, false},  // the same, blinking
        {31, {15, 4}, false, false, false},  // white on blue
        {78, {11, 1}, false, false, false},  // yellow on red
        {206, {11, 1}, false, true, false},  // blinking yellow on red
        {64, {0, 1}, false, false, false},   // black on red
        {112, {0, 7}, false, false, false},  // black on light gray
        {80, {0, 5}, false, false, false},   // black on magenta
        {0x07, {7, 0}, false, false, false}, {0x00, {0, 0}, false, false, false},
        {0x61, {4, 3}, false, false, false},  // blue on brown
    };
    for (const StyleCase& c : cases) check(ColourDepth::sixteen, c);
}

TEST(StyleFor, EightColoursGiveBrightForegroundsThroughBold) {
    const StyleCase cases[] = {
        {30, {3, 4}, true, false, false},   {31, {7, 4}, true, false, false},
        {206, {3, 1}, true, true, false},   {64, {0, 1}, false, false, false},
        {112, {0, 7}, false, false, false}, {0x07, {7, 0}, false, false, false},
        {0x0F, {7, 0}, true, false, false}, {0x00, {0, 0}, false, false, false},
    };
    for (const StyleCase& c : cases) check(ColourDepth::eight, c);
}

TEST(StyleFor, WithoutColourCriticalRowsAndLabelsStandOut) {
    const StyleCase cases[] = {
        {30, {7, 0}, true, false, false},  // list on blue: plain
        {31, {7, 0}, true, false, false},
        {0x07, {7, 0}, false, false, false},
        {64, {7, 0}, true, false, true},          // overdue: bold reverse
        {112, {7, 0}, false, false, true},        // today: reverse
        {80, {7, 0}, false, false, false, true},  // coming: underlined
        {78, {7, 0}, true, false, true},          // labels and questions
        {206, {7, 0}, true, true, true},
        {48, {7, 0}, false, false, true},  // help text, black on cyan
    };
    for (const StyleCase& c : cases) {
        // Asserted directly because check compares only the colours of the pair, which another
        // pair number could share.
        EXPECT_EQ(style_for(static_cast<std::uint8_t>(c.attr), ColourDepth::none).pair, 0);
        check(ColourDepth::none, c);
    }
}

TEST(StyleFor, WithoutColourTheThreeCriticalRowsDiffer) {
    const CellStyle overdue = style_for(64, ColourDepth::none);
    const CellStyle today = style_for(112, ColourDepth::none);
    const CellStyle coming = style_for(80, ColourDepth::none);
    const CellStyle plain = style_for(30, ColourDepth::none);
    EXPECT_NE(overdue, today);
    EXPECT_NE(overdue, coming);
    EXPECT_NE(today, coming);
    for (const CellStyle& row : {overdue, today, coming}) EXPECT_NE(row, plain);
}

TEST(StyleFor, EveryAttributeHasItsOwnPairWithinTheTerminalsRange) {
    for (ColourDepth depth : {ColourDepth::sixteen, ColourDepth::eight}) {
        std::set<short> pairs;
        // Bit 7 is left out: it sets blink and does not change the pair's colours, as 30 and 158
        // show above.
        for (int attr = 0; attr < 128; ++attr) {
            const short pair = style_for(static_cast<std::uint8_t>(attr), depth).pair;
            EXPECT_GE(pair, 0);
            EXPECT_LT(pair, pair_count(depth));
            pairs.insert(pair);
        }
        // 16 foregrounds times 8 backgrounds make 128 pairs. At eight colours, attributes that
        // differ in bit 3 alone, such as 0x07 and 0x0F, share a pair and differ in bold, which
        // leaves 8 times 8.
        EXPECT_EQ(static_cast<int>(pairs.size()), depth == ColourDepth::sixteen ? 128 : 64);
    }
}

}  // namespace
}  // namespace qv

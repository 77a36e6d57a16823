/*
 * Checks the translation of ncurses input into PC-style key events. decode_key maps one ncurses
 * key code, while KeyDecoder takes a stream of bytes and key codes and holds an unfinished UTF-8
 * sequence between calls to feed. The third member of an event is the typed character, and it is
 * what tells text from a control key when both have the same code page byte.
 */
#include "console/terminal/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace qv {
namespace {

struct KeyCase {
    // An int, because the KEY_ constants lie above the range of a byte.
    int ncurses_key;
    KeyEvent expected;
};

TEST(DecodeKey, ExtendedAndEditingKeysGiveThePcProtocol) {
    const KeyCase cases[] = {
        {KEY_F(1), {0, scan::f1}},
        {KEY_F(2), {0, scan::f2}},
        {KEY_F(7), {0, scan::f7}},
        {KEY_F(10), {0, scan::f10}},
        {KEY_HOME, {0, scan::home}},
        {KEY_FIND, {0, scan::home}},
        {KEY_A1, {0, scan::home}},
        {KEY_END, {0, scan::end}},
        {KEY_SELECT, {0, scan::end}},
        {KEY_C1, {0, scan::end}},
        {KEY_PPAGE, {0, scan::pgup}},
        {KEY_NPAGE, {0, scan::pgdn}},
        {KEY_UP, {0, scan::up}},
        {KEY_DOWN, {0, scan::down}},
        {KEY_LEFT, {0, scan::left}},
        {KEY_RIGHT, {0, scan::right}},
        {KEY_IC, {0, scan::ins}},
        {KEY_DC, {0, scan::del}},
        {KEY_ENTER, {kEnter, 0}},
        {'\n', {kEnter, 0}},
        {'\r', {kEnter, 0}},
        {KEY_BACKSPACE, {kBackspace, 0}},
        {127, {kBackspace, 0}},
        {8, {kBackspace, 0}},
        {27, {kEsc, 0}},
        {3, {kCtrlC, 0}},
        {1, {1, 0}},
        {'c', {'c', 0, U'c'}},
        {'O', {'O', 0, U'O'}},
        {' ', {' ', 0, U' '}},
    };
    for (const KeyCase& c : cases) {
        const auto key = decode_key(c.ncurses_key);
        // Stops the test on an empty result, since the next line dereferences it.
        ASSERT_TRUE(key.has_value()) << c.ncurses_key;
        EXPECT_EQ(*key, c.expected) << c.ncurses_key;
    }
}

TEST(DecodeKey, KeysThePcKeyboardLacksGiveNothing) {
    for (int key : {KEY_F(11), KEY_F(12), KEY_RESIZE, KEY_MOUSE, KEY_B2, 0x1FF})
        EXPECT_FALSE(decode_key(key).has_value()) << key;
}

// The decoder is taken by value, so each call starts from the state passed in and a half-read
// sequence cannot leak into the next case. Feeds that yield no event add nothing to the result.
std::vector<KeyEvent> typed(const std::string& bytes, KeyDecoder decoder = {}) {
    std::vector<KeyEvent> out;
    // Read as unsigned char so that bytes from 0x80 up reach feed as 128 to 255 and not as
    // negative numbers.
    for (unsigned char byte : bytes)
        if (const auto key = decoder.feed(byte)) out.push_back(*key);
    return out;
}

KeyEvent text(std::uint8_t ch, char32_t c) {
    return {ch, 0, c};
}

// Byte 3 typed as Ctrl-C gives {kCtrlC, 0} with no character, while a typed heart gives code 3
// with U'♥'. Comparing whole events keeps the two apart, so a glyph cannot pass for a command.
// Malformed input yields no event of its own, and the key after it still gets through.
TEST(KeyDecoder, TypedCharactersAreTextWhateverTheirCodePageByte) {
    struct Case {
        std::string utf8;
        std::vector<KeyEvent> keys;
    } cases[] = {
        {"é", {text(130, U'é')}},
        {"aèb", {text('a', U'a'), text(138, U'è'), text('b', U'b')}},
        // The glyphs of the control range keep their code page byte but are text.
        {"♥←◘♪◙○",
         {text(3, U'♥'), text(27, U'←'), text(8, U'◘'), text(13, U'♪'), text(10, U'◙'),
          text(9, U'○')}},
        {"§⌂", {text(21, U'§'), text(127, U'⌂')}},
        // Outside the code page: "?" for the commands, the fields take its closest form.
        {"€Î", {text('?', U'€'), text('?', U'Î')}},
        {"\xC3", {}},                                           // incomplete: waits for more
        {"\xA9x", {text('x', U'x')}},                           // stray continuation byte
        {"\xC3x", {text('x', U'x')}},                           // a key cuts an unfinished sequence
        {"\xC3\xC3\xA9", {text(130, U'é')}},                    // a new lead byte starts afresh
        {"\xC2\x85", {}},                                       // a C1 control is no text
        {"\x03\x1B\r", {{kCtrlC, 0}, {kEsc, 0}, {kEnter, 0}}},  // the control keys
    };
    for (const Case& c : cases) EXPECT_EQ(typed(c.utf8), c.keys) << c.utf8;
}

TEST(KeyDecoder, ASingleByteCharacterSetGivesOneCharacterAByte) {
    // Indexed from byte 0x80, so 0xA0 goes to entry 0x20. Entries for 0x80 to 0x9F stay zero,
    // meaning undefined in the set, which is why byte 0x85 gives no key at the end.
    HighHalf latin1{};
    for (char32_t c = 0xA0; c <= 0xFF; ++c) latin1[c - 0x80] = c;
    const KeyDecoder decoder{TypedTextAssembler(latin1)};
    EXPECT_EQ(
        typed("F\xEAte \xA7\xCE", decoder),
        (std::vector<KeyEvent>{text('F', U'F'), text(136, U'ê'), text('t', U't'), text('e', U'e'),
                               text(' ', U' '), text(21, U'§'), text('?', U'Î')}));
    EXPECT_TRUE(typed("\x85", decoder).empty()) << "undefined in the set";
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsAssembled) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.feed(0xC3).has_value());
    const auto key = decoder.feed(0xA9);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, text(130, U'é'));
    // Key codes pass through the same feed as bytes; once the sequence is complete, a function key
    // decodes as usual.
    EXPECT_EQ(*decoder.feed(KEY_F(2)), (KeyEvent{0, scan::f2}));
}

}  // namespace
}  // namespace qv

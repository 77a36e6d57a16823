#include "console/terminal/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace qv {
namespace {

struct KeyCase {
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
        {'c', {'c', 0}},
        {'O', {'O', 0}},
    };
    for (const KeyCase& c : cases) {
        const auto key = decode_key(c.ncurses_key);
        ASSERT_TRUE(key.has_value()) << c.ncurses_key;
        EXPECT_EQ(*key, c.expected) << c.ncurses_key;
    }
}

TEST(DecodeKey, KeysThePcKeyboardLacksGiveNothing) {
    for (int key : {KEY_F(11), KEY_F(12), KEY_RESIZE, KEY_MOUSE, KEY_B2, 0x1FF})
        EXPECT_FALSE(decode_key(key).has_value()) << key;
}

std::vector<int> typed(const std::string& utf8) {
    KeyDecoder decoder;
    std::vector<int> out;
    for (unsigned char byte : utf8)
        if (const auto key = decoder.feed(byte)) out.push_back(key->ch);
    return out;
}

TEST(KeyDecoder, TypedUtf8BecomesCodePage437) {
    struct Case {
        std::string utf8;
        std::vector<int> bytes;
    } cases[] = {
        {"é", {130}},
        {"aèb", {'a', 138, 'b'}},
        {"Ç€ü", {128, 129}},  // no euro sign in code page 437
        {"€", {}},
        {"\xC3", {}},             // incomplete: waits for more
        {"\xA9x", {'x'}},         // stray continuation byte
        {"\xC3x", {'x'}},         // a key cuts an unfinished sequence
        {"\xC3\xC3\xA9", {130}},  // a new lead byte starts afresh
        {"≥", {242}},
    };
    for (const Case& c : cases) EXPECT_EQ(typed(c.utf8), c.bytes) << c.utf8;
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsAssembled) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.feed(0xC3).has_value());
    const auto key = decoder.feed(0xA9);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, (KeyEvent{130, 0}));
    EXPECT_EQ(*decoder.feed(KEY_F(2)), (KeyEvent{0, scan::f2}));
}

}  // namespace
}  // namespace qv

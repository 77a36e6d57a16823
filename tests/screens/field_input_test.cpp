/*
 * Feeds scripted keys to the number and text input fields and checks the value they hand back, the
 * cells and colours on screen, and the keys left over. A script is queued whole before the field
 * opens, so a field that ends too early leaves keys behind. The parameterised tests finish their
 * scripts with Enter or Esc and call the field directly. The tests that look at a field in
 * mid-typing let the queue run dry inside run_to_end, which then gives -2.
 */
#include "screens/field_input.h"

#include <vector>

#include "support/screen_test.h"
#include "text/cp437.h"

namespace qv {
namespace {

// A key script: characters typed as text, control keys, extended keys by scan code.
using Script = std::vector<KeyEvent>;

// Each character typed as text, but those below 32, which are control keys.
Script keys(std::string_view utf8) {
    Script out;
    while (!utf8.empty()) {
        char32_t c = 0;
        const int len = decode_utf8(utf8, c);
        // A length of zero or less still drops one byte, so the loop ends on any input.
        utf8.remove_prefix(len > 0 ? static_cast<std::size_t>(len) : 1);
        // Codes below 32 go in raw with scan code 0, so a tab becomes {9, 0}. A glyph such as ♪
        // has a code point far above 32 and takes the other branch, which keeps it apart from the
        // control key of the same byte.
        out.push_back(c < 32 ? KeyEvent{static_cast<std::uint8_t>(c), 0} : typed_key(c));
    }
    return out;
}
Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// An extended key has character 0 and is told apart by its scan code alone.
Script ext_key(std::uint8_t scan_code) {
    return {{0, scan_code}};
}
const Script kEnterKey = {{kEnter, 0}}, kEscKey = {{kEsc, 0}}, kBack = {{kBackspace, 0}};

constexpr int kX = 10, kY = 5, kWidth = 4;
constexpr std::uint8_t kTyping = 0x3F, kField = 0x4E;

class FieldTest : public test::ScreenTest {
  protected:
    // Only queues the keys; nothing reads them until a field is opened, so this must come first.
    void play(const Script& script) {
        for (const KeyEvent& k : script) backend.push_key(k);
    }
};

struct NumberCase {
    const char* name;
    Script script;
    std::int16_t expected;
    const char* shown;  // the field at the end, right-aligned
};
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberFieldTest : public FieldTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberFieldTest, EndsWithValueRightAligned) {
    const NumberCase& tc = GetParam();
    play(tc.script);
    console.screen.text_attr = 0x17;
    // No script types 77, so a final 77 can only be the old value given back.
    std::int16_t value = 77;
    input_number(console, kX, kY, value, kTyping, kField, kWidth);
    EXPECT_EQ(value, tc.expected);
    EXPECT_EQ(backend.keys_left(), 0u) << "the field ended before the script did";
    EXPECT_ROW_PART(kY, kX, kX + kWidth - 1, tc.shown);
    EXPECT_ATTR_RUN(kX, kX + kWidth - 1, kY, kField);
    EXPECT_EQ(console.screen.text_attr, 0x17);
}

// A script that tests a refused Enter goes on after it, so it is used up only if the field stayed
// open. For "12." the first Enter is refused, Backspace removes the point, and the second Enter
// gives 12. GoogleTest takes the test names from the lambda at the end, so each case name must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Scripts, NumberFieldTest,
    ::testing::Values(
        NumberCase{"Digits", keys("42") + kEnterKey, 42, "  42"},
        NumberCase{"Negative", keys("-5") + kEnterKey, -5, "  -5"},
        NumberCase{"ZeroTyped", keys("0") + kEnterKey, 0, "   0"},
        NumberCase{"EscGivesBackOldValue", keys("99") + kEscKey, 77, "  77"},
        NumberCase{"EmptyEnterRefused", kEnterKey + kEscKey, 77, "  77"},
        NumberCase{"SignAloneRefused", keys("-") + kEnterKey + kEscKey, 77, "  77"},
        NumberCase{"PointRefusedUntilErased", keys("12.") + kEnterKey + kBack + kEnterKey, 12,
                   "  12"},
        NumberCase{"InnerSignRefusedUntilErased",
                   keys("1-2") + kEnterKey + kBack + kBack + kEnterKey, 1, "   1"},
        NumberCase{"SecondSignRefused", keys("--5") + kEnterKey + kEscKey, 77, "  77"},
        NumberCase{"TypingPastWidthIgnored", keys("123456") + kEnterKey, 1234, "1234"},
        NumberCase{"LowestNegative", keys("-999") + kEnterKey, -999, "-999"},
        NumberCase{"BackspaceOnEmptyDoesNothing", kBack + kBack + keys("5") + kEnterKey, 5, "   5"},
        NumberCase{"GlyphsOfControlKeysAreNoEnterEscOrBackspace", keys("4♪←◘2") + kEnterKey, 42,
                   "  42"},
        NumberCase{"OtherKeysDropped",
                   keys("a1 ") + ext_key(scan::f1) + ext_key(scan::up) + keys("\t2") + kEnterKey,
                   12, "  12"}),
    [](const auto& instance) { return std::string(instance.param.name); });

struct TextCase {
    const char* name;
    Script script;
    const char* expected;  // UTF-8
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFieldTest : public FieldTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextFieldTest, EndsWithTextLeftAligned) {
    const TextCase& tc = GetParam();
    play(tc.script);
    console.screen.text_attr = 0x17;
    std::string text = "old";
    input_text(console, kX, kY, text, kTyping, kField, 10);
    EXPECT_EQ(text, to_cp437(tc.expected));
    EXPECT_EQ(backend.keys_left(), 0u);
    std::string shown = tc.expected;
    // Pads by characters, not bytes: "Noël 1995" has 10 bytes but 9 characters, so it is resized
    // to 10 + 10 - 9 = 11 bytes, which adds the one space missing from the field.
    shown.resize(shown.size() + 10 - to_cp437(tc.expected).size(), ' ');
    EXPECT_ROW_PART(kY, kX, kX + 9, shown);
    EXPECT_ATTR_RUN(kX, kX + 9, kY, kField);
    EXPECT_EQ(console.screen.text_attr, 0x17);
}

// The field is 10 columns wide. After "abcdefg" three cells are free and the euro sign becomes
// EUR; after "abcdefgh" only two are, so the first two signs give one E each and the third is
// dropped. An extended key counts as the character of its scan code: F1 is 59, which is ';'.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TextFieldTest,
    ::testing::Values(
        TextCase{"Typed", keys("Noël 1995") + kEnterKey, "Noël 1995"},
        TextCase{"EmptyEnterGivesEmpty", kEnterKey, ""},
        TextCase{"EscGivesBackOldText", keys("xyz") + kEscKey, "old"},
        TextCase{"TypingPastWidthIgnored", keys("abcdefghijkl") + kEnterKey, "abcdefghij"},
        TextCase{"Backspace", keys("ab") + kBack + kBack + keys("c") + kEnterKey, "c"},
        TextCase{"BackspaceOnEmptyDoesNothing", kBack + keys("x") + kEnterKey, "x"},
        TextCase{"ExtendedKeyTypesItsScanCode",
                 ext_key(scan::f1) + ext_key(scan::up) + ext_key(scan::left) + kEnterKey, ";HK"},
        TextCase{"ControlCharactersDropped",
                 Script{{1, 0}, {9, 0}, {10, 0}, {31, 0}} + keys("a") + kEnterKey, "a"},
        TextCase{"AccentedLettersKept", keys("éàçô") + kEnterKey, "éàçô"},
        // Typed glyphs of the control range are text, not Esc, Backspace or Enter.
        TextCase{"GlyphsOfControlKeysAreText", keys("←◘♪◙♥") + kEnterKey, "←◘♪◙♥"},
        TextCase{"OutsideTheCodePageTheClosestForm", keys("Î 5€") + kEnterKey, "I 5EUR"},
        TextCase{"OneClosestCharacterWhereTheFormHasNoRoom", keys("abcdefgh€€€") + kEnterKey,
                 "abcdefghEE"},
        TextCase{"AFormThatFitsExactly", keys("abcdefg€") + kEnterKey, "abcdefgEUR"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(FieldTest, EveryGlyphOfTheControlRangeIsStoredAndDrawnAsItsByte) {
    std::string glyphs, bytes;
    // Byte 0 is left out; 1 to 31 and 127 make 32 characters, well within the 56 columns.
    for (int b = 1; b < 32; ++b) bytes += static_cast<char>(b);
    bytes += '\x7F';
    glyphs = to_utf8(bytes);
    play(keys(glyphs) + kEnterKey);
    std::string text;
    input_text(console, kX, kY, text, kTyping, kField, 56);
    EXPECT_EQ(text, bytes);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(ch(kX + i, kY), static_cast<std::uint8_t>(bytes[i]));
    EXPECT_ROW_PART(kY, kX, kX + 31, glyphs) << "drawn in place, nothing shifted";
    EXPECT_ATTR_RUN(kX, kX + 55, kY, kField);
}

TEST_F(FieldTest, TypingEchoesInTypingColourOverABlankField) {
    // A stray character in the field's area, which must be gone once the field has blanked itself.
    console.screen.cell(kX + 5, kY) = {'X', 0x07};
    play(keys("abc") + kBack);
    std::string text = "old";
    EXPECT_EQ(run_to_end([&] { input_text(console, kX, kY, text, kTyping, kField, 10); }), -2);
    EXPECT_ROW_PART(kY, kX, kX + 9, "ab        ") << "the old text is not offered";
    EXPECT_ATTR_RUN(kX, kX + 1, kY, kTyping);
    EXPECT_ATTR_RUN(kX + 2, kX + 9, kY, kField) << "Backspace blanks in the field colour";
    EXPECT_EQ(console.screen.where_x(), kX + 2);
}

TEST_F(FieldTest, NumberHoldsZeroWhileTyping) {
    play(keys("-"));
    std::int16_t value = 77;
    EXPECT_EQ(run_to_end([&] { input_number(console, kX, kY, value, kTyping, kField, 4); }), -2);
    // The caller's variable is itself overwritten while the field is open, so the 77 can't be read
    // from it in mid-typing.
    EXPECT_EQ(value, 0);
    EXPECT_ROW_PART(kY, kX, kX + 3, "-   ");
    EXPECT_EQ(attr(kX, kY), kTyping);
}

TEST_F(FieldTest, PositionsAreWindowRelative) {
    console.screen.set_window(2, 2, 78, 21);
    play(keys("1995") + kEnterKey);
    std::int16_t year = 0;
    // The window starts at (2, 2), so (52, 7) in it is screen cell (53, 8). The cursor column is
    // counted in the window too: 52 + 4 = 56, just past the last digit.
    input_number(console, 52, 7, year, 0x4E, 0x1E, 4);
    EXPECT_EQ(year, 1995);
    EXPECT_ROW_PART(8, 53, 56, "1995");
    EXPECT_ATTR_RUN(53, 56, 8, 0x1E);
    EXPECT_EQ(console.screen.where_x(), 56);
}

}  // namespace
}  // namespace qv

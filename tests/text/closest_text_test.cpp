/*
 * Checks how text is brought into code page 437 when it holds characters the page lacks. The first
 * test converts whole strings and watches the replaced flag; the second takes single characters
 * and compares their full form with their one-character form.
 */
#include "text/closest_text.h"

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace qv {
namespace {

TEST(ClosestText, CharactersOutsideTheCodePageTakeTheirClosestAsciiForm) {
    const struct {
        const char* utf8;
        const char* expected;  // UTF-8 of the code page 437 result
        bool replaced;
    } cases[] = {
        {"Pâques à l'école, ½ ß Ç", "Pâques à l'école, ½ ß Ç", false},  // all in the code page
        {"Œuvre œuf Æ", "OEuvre oeuf Æ", true},
        {"À bientôt, Ève, Ôtez", "A bientôt, Eve, Otez", true},
        {"Łódź, Škoda, Ø", "Lódz, Skoda, O", true},
        {"l’été “chaud” – enfin…", "l'été \"chaud\" - enfin...", true},
        {"10 €", "10 EUR", true},
        {"e\xCC\x81t\xC3\xA9", "eté", true},  // an accent given as a combining mark
        {"Tab\there\r\nnext", "Tab here  next", true},
        {"日本 🎉", "?? ?", true},
        {"bad \xFF byte", "bad ? byte", true},
        {"\x1B]0;titre\x07", " ]0;titre ", true},
    };
    for (const auto& c : cases) {
        bool replaced = false;
        EXPECT_EQ(to_utf8(to_cp437_closest(c.utf8, replaced)), c.expected) << c.utf8;
        EXPECT_EQ(replaced, c.replaced) << c.utf8;
    }
}

TEST(ClosestText, OneCharacterStandsForAFormThatHasNoRoom) {
    const struct {
        char32_t c;
        const char* form;  // UTF-8 of the code page 437 form
        char32_t one;
    } cases[] = {
        {U'§', "§", U'§'},   {U'♥', "♥", U'♥'},   {U'←', "←", U'←'},     {U'é', "é", U'é'},
        {U'Î', "I", U'I'},   {U'ı', "i", U'i'},   {U'€', "EUR", U'E'},   {U'Œ', "OE", U'O'},
        {U'©', "(C)", U'C'}, {U'…', "...", U'.'}, {U'\u0301', "", U' '},
    };
    // The single character is the first of the form, as E for "EUR"; an empty form gives a space.
    for (const auto& c : cases) {
        EXPECT_EQ(to_utf8(closest_cp437(c.c)), c.form) << int(c.c);
        EXPECT_EQ(cp437_to_unicode(closest_cp437_char(c.c)), c.one) << int(c.c);
    }
}

}  // namespace
}  // namespace qv

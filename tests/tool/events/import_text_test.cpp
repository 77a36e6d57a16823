#include "tool/events/import_text.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace qv {
namespace {

TEST(ImportTextTest, CharactersOutsideTheCodePageTakeTheirClosestAsciiForm) {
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

TEST(ImportTextTest, FittingTrimsBlanksAndCutsToTheListsWidth) {
    const struct {
        std::string text, expected;
        bool cut;
    } cases[] = {
        {"  Réunion  ", "Réunion", false},
        {std::string(60, 'a'), std::string(56, 'a'), true},
        {"  " + std::string(56, 'a') + "  ", std::string(56, 'a'), false},
        // A cut that ends on a blank leaves no trailing blank.
        {std::string(55, 'a') + " bc", std::string(55, 'a'), true},
        {"   ", "", false},
    };
    for (const auto& c : cases) {
        bool cut = false;
        EXPECT_EQ(fit_event_text(c.text, cut), c.expected) << c.text;
        EXPECT_EQ(cut, c.cut) << c.text;
    }
}

}  // namespace
}  // namespace qv

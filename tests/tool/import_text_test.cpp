#include "tool/import_text.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace qv {
namespace {

TEST(ImportTextTest, CharactersOutsideTheCodePageTakeTheirClosestAsciiForm) {
    const struct {
        const char* utf8;
        const char* expected;  // UTF-8 of the code page 437 result
    } cases[] = {
        {"Pâques à l'école, ½ ß Ç", "Pâques à l'école, ½ ß Ç"},  // all in the code page
        {"Œuvre œuf Æ", "OEuvre oeuf Æ"},
        {"À bientôt, Ève, Ôtez", "A bientôt, Eve, Otez"},
        {"Łódź, Škoda, Ø", "Lódz, Skoda, O"},
        {"l’été “chaud” – enfin…", "l'été \"chaud\" - enfin..."},
        {"10 €", "10 EUR"},
        {"e\xCC\x81t\xC3\xA9", "eté"},  // an accent given as a combining mark
        {"Tab\there\r\nnext", "Tab here  next"},
        {"日本 🎉", "?? ?"},
        {"bad \xFF byte", "bad ? byte"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_utf8(to_cp437_closest(c.utf8)), c.expected) << c.utf8;
    }
}

TEST(ImportTextTest, FittingTrimsBlanksAndCutsToTheListsWidth) {
    EXPECT_EQ(fit_event_text("  Réunion  "), "Réunion");
    EXPECT_EQ(fit_event_text(std::string(60, 'a')), std::string(56, 'a'));
    // A cut that ends on a blank leaves no trailing blank.
    EXPECT_EQ(fit_event_text(std::string(55, 'a') + " bc"), std::string(55, 'a'));
    EXPECT_EQ(fit_event_text("   "), "");
}

}  // namespace
}  // namespace qv

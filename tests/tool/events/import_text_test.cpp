/*
 * Checks how an event's text is trimmed and shortened to 56 characters, and when the caller is
 * told that something was lost.
 */
#include "tool/events/import_text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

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
        // Reset for each case. Outer blanks do not count as a loss: 56 letters between blanks fit
        // whole and leave the flag false.
        bool cut = false;
        EXPECT_EQ(fit_event_text(c.text, cut), c.expected) << c.text;
        EXPECT_EQ(cut, c.cut) << c.text;
    }
}

}  // namespace
}  // namespace qv

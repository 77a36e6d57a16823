/*
 * Checks the text that is kept from the screen when the program ends: the active window as UTF-8,
 * without trailing blanks or the empty rows below the last written one. Exit status 255 replaces
 * it with the echo of Ctrl-C.
 */
#include "console/last_words.h"

#include <gtest/gtest.h>

#include <functional>

#include "text/cp437.h"

namespace qv {
namespace {

TEST(LastWords, TheActiveWindowDownToItsLastWrittenRow) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> draw;
        int exit_status;
        const char* text;
    };
    const Case cases[] = {
        {"a blank screen says nothing", [](Screen&) {}, 0, ""},
        {"trailing blanks go, blank rows above the last stay",
         [](Screen& s) {
             // Row 3 is written before row 1, and the two leading blanks of row 1 are kept.
             s.goto_xy(1, 3);
             s.write_text("Fin   ");
             s.goto_xy(3, 1);
             s.write_text("Quovarines");
         },
         0, "  Quovarines\n\nFin\n"},
        {"outside the active window is not part of it",
         [](Screen& s) {
             s.write_text("cadre");
             // The window starts at column 11 of row 2, yet its text comes out without that
             // offset.
             s.set_window(11, 2, 40, 5);
             s.write_text("Problème : disque plein"_cp);
         },
         1, "Problème : disque plein\n"},
        {"after Ctrl-C, the echo alone", [](Screen& s) { s.write_text("Initialisation"); }, 255,
         "^C\n"},
    };
    for (const Case& c : cases) {
        Screen screen;
        c.draw(screen);
        EXPECT_EQ(last_words(screen, c.exit_status), c.text) << c.name;
    }
}

}  // namespace
}  // namespace qv

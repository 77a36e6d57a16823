/*
 * Checks the three status lines at rows 23 to 25. They are first filled by clear_status_lines,
 * then written either with the main menu, whose last line depends on state.critical_mode, or with
 * the delay menu. The delays shown come from state.settings, and draw_delay_values can write them
 * on its own.
 */
#include "screens/menu_lines.h"

#include "support/screen_test.h"

namespace qv {
namespace {

using MenuLinesTest = test::ScreenTest;

TEST_F(MenuLinesTest, ClearPaintsColumns1To79) {
    clear_status_lines(console);
    for (int y = 23; y <= 25; ++y) {
        EXPECT_ATTR_RUN(1, 79, y, 31);
        // The fill is code 255, which looks blank but is not a space, so untouched fill can be
        // told from written text.
        EXPECT_EQ(ch(1, y), 255);
        EXPECT_EQ(ch(79, y), 255);
        EXPECT_EQ(attr(80, y), 7) << "column 80 is never written";
    }
}

TEST_F(MenuLinesTest, MainLinesNormalMode) {
    state.critical_mode = false;
    draw_main_menu_lines(console, state);
    EXPECT_ROW_PART(
        23, 2, 78, "Quovarines: F1=Nouveau F2=Trie F3=Efface ♦ Fichier: F8=Enregistre F10=Efface ");
    EXPECT_ROW_PART(24, 2, 77,
                    "P.préc./P.suiv.=↑↓20 enreg. ♦ Début/Fin=↑↓100 enreg. ♦ C=Calend. ♦ F7=Quitte");
    EXPECT_ROW_PART(25, 2, 35, "F5=Affichage évenements critiques ");
    EXPECT_EQ(ch(36, 25), 255);
    EXPECT_ATTR_RUN(1, 79, 25, 31);
}

TEST_F(MenuLinesTest, MainLinesCriticalModeShowDelaysInTheirColours) {
    state.critical_mode = true;
    state.settings = {7, 0, 300};
    draw_main_menu_lines(console, state);
    EXPECT_ROW_PART(25, 2, 41, "F5=Afficha. normal ♦ F6=Gestion Délais ♦");
    EXPECT_ROW_PART(25, 43, 58, "Préven.  7 jours");
    EXPECT_ROW_PART(25, 60, 60, "♦");
    EXPECT_ROW_PART(25, 62, 77, "Dépass.  0 jours");
    // 80 and 64 are also the colours of upcoming and overdue rows in the event list.
    EXPECT_ATTR_RUN(43, 58, 25, 80);
    EXPECT_ATTR_RUN(62, 77, 25, 64);
    EXPECT_ATTR_RUN(59, 61, 25, 31);
    for (int x : {42, 59, 61}) EXPECT_EQ(ch(x, 25), 255) << x;
}

TEST_F(MenuLinesTest, RedrawLeavesNothingOfAMessage) {
    draw_main_menu_lines(console, state);
    const std::string before = dump();
    // In normal mode the text ends at column 35, so column 70 is restored by the clearing alone.
    console.screen.cell(70, 25) = {'X', 78};
    draw_main_menu_lines(console, state);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(attr(70, 25), 31);
}

TEST_F(MenuLinesTest, DelayLines) {
    clear_status_lines(console);
    state.settings = {15, 7, 300};
    draw_delay_menu_lines(console, state);
    EXPECT_ROW_PART(23, 2, 28, "F8=Retour au menu principal");
    EXPECT_ROW_PART(
        24, 2, 78, "Préven. 15 jours avant♦Dépassem. de  7 jours max♦Econom. d'écran après  5 min");
    EXPECT_ROW_PART(25, 2, 72,
                    "      F1= +  F2= -             F3= +  F4= -               F5= +  F6= - ");
    struct Run {
        int x1, x2;
        std::uint8_t attr;
    };
    // The runs cover columns 2 to 78 without a gap. The numbers keep their label's background but
    // turn bright white: 80 + 15 = 95, 64 + 15 = 79, 48 + 15 = 63.
    for (Run r : {Run{2, 9, 80},
                  {10, 11, 95},
                  {12, 23, 80},
                  {24, 24, 30},
                  {25, 37, 64},
                  {38, 39, 79},
                  {40, 49, 64},
                  {50, 50, 30},
                  {51, 72, 48},
                  {73, 74, 63},
                  {75, 78, 48}})
        EXPECT_ATTR_RUN(r.x1, r.x2, 24, r.attr);
}

TEST_F(MenuLinesTest, SaverDelayInMinutes) {
    struct Case {
        std::int16_t seconds;
        const char* shown;
    };
    // Minutes are seconds divided by 60 and rounded down, so 90 gives 1. Zero or less shows ∞, in
    // line with a zero delay keeping the saver from starting.
    for (Case k :
         {Case{0, " ∞"}, Case{-60, " ∞"}, Case{1800, "30"}, Case{300, " 5"}, Case{90, " 1"}}) {
        state.settings.saver_seconds = k.seconds;
        draw_delay_values(console, state);
        EXPECT_EQ(row(24, 73, 74), k.shown) << k.seconds;
    }
}

}  // namespace
}  // namespace qv

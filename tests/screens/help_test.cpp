/*
 * Checks the help screen's texts, colours, frame and shadow, how its pages turn, and how it ends.
 * Keys are queued first, then show_help runs: with no Esc in the queue it stops at -2 with the
 * page still on screen to be compared, and with Esc it returns and run_to_end gives -1. One test
 * uses a backend with a hook to change the screen between two keys. The last two go through the
 * command table and the command loop, where the event list lies under the box.
 */
#include "screens/help.h"

#include <functional>

#include "app/command_loop.h"
#include "screens/event_list.h"
#include "support/screen_test.h"
#include "text/cp437.h"

namespace qv {
namespace {

// The pages as the user must see them, line by line.
const char* const kPage1[] = {
    " - F1=Nouveau édite un nouvel enregistrement où Quovarines est une ",
    " chaîne de 56 caractères max., où JJ doit être compris entre 1 et  ",
    " 31, MM entre 1 et 12, AAAA entre 1900 et 2099. Si Quovarines      ",
    " est vide ou JJ=0 ou MM=0 ou AAAA=0 l'enregistrement sera annulé. ",
    " JJ=jour, MM=mois, AAAA=année; par exple, JJ/MM/AAAA= 4/11/1995    ",
    " - Rem.: Entrer 31/4/1995 sera pris en compte comme 1/5/1995.)     ",
    " - Quovarines permanents (anniversaires, par exple): Si vous entrez",
    " * comme 1er caractère de Quovarines, AAAA ne sera pas saisi et    ",
    " prendra automatiquement la valeur de l'année en cours. Un évene- ",
    " ment permanent est automatiquement mis à jour en fonction de votre",
    " date système.                                                     ",
    " - Si vous entrez comme Quovarines PAQUES, ASCENSION ou PENTECOTE, ",
    " le programme détermine automatiquement la date de la fête mobile. ",
    " L'affichage devient alors \"Jour de ...\"; cet évenement est perma-",
    " nent et automatiquement mis à jour en fonction de l'année système.",
};
const char* const kPage2[] = {
    " L'entrée peut se faire indifféremment en minuscule ou majuscule. ",
    " - F10 efface le fichier actuel et en crée un nouveau après avoir  ",
    " demandé confirmation.                                             ",
    " - Echap quitte QUOVARINE, sans confirmation, après avoir trié et  ",
    " enregistré le fichier si celui-ci a été modifié.                  ",
    " - F5 bascule entre le mode affichage normal et affichage des éve- ",
    " ments critiques. Le mode éven. crit. affiche des événements au max",
    " 99 jours à l'avance et sur fond MAGENTA, des évenements dépassés  ",
    " de 99 jours max. sur fond ROUGE, et enfin les événements du jour  ",
    " sur fond GRIS CLAIR. La date de référence des évenements critiques",
    " est la date système. Les évenements non-critiques sont affichés   ",
    " sur fond BLEU.                                                    ",
    " En mode normal, Js donne le jour de la semaine et en mode évenem. ",
    " crit., Js donne le nombre de jours d'avance ou de dépassement d'un",
    " évenement critique.                                               ",
};
// These are the first five rows of the page, on screen rows 4 to 8; the rows below are tested only
// for staying inside the box.
const char* const kPage3[] = {
    " - F6 permet de régler les délais critiques de 0 à 99 jours.       ",
    " - C vous donne accès au calendrier (1900 -> 2099).                ",
    " Pour lancer le programme, vous devez entrer QUOVARIN C (Démarrage ",
    " en mode éven. crit.) ou QUOVARIN N (Démarrage en mode normal).    ",
    "                                                                   ",
};

// Pads to the 68 columns of the interior.
std::string interior_row(std::string_view utf8) {
    std::string out(utf8);
    // Counts CP437 characters, one to a cell. An accented letter takes two bytes in UTF-8, so
    // padding by out.size() would leave such rows short.
    for (std::size_t n = to_cp437(utf8).size(); n < 68; ++n) out += ' ';
    return out;
}

class HelpTest : public test::ScreenTest {
  protected:
    // Shows help, types the scan codes, and stops with the page on screen.
    void open_after(std::initializer_list<std::uint8_t> scans) {
        for (std::uint8_t s : scans) ext(s);
        // Without an Esc among the keys show_help can't return, so anything but -2 means that some
        // key ended it. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(run_to_end([&] { show_help(console); }), -2);
    }
    void expect_page(int page, const char* const* lines, int count) {
        EXPECT_ROW_PART(3, 13, 19, "page " + std::to_string(page) + " ");
        // Line i belongs on row 4 + i, so the 15 lines of a full page end on row 18, the last of
        // the interior.
        for (int i = 0; i < count; ++i)
            EXPECT_ROW_PART(4 + i, 6, 73, interior_row(lines[i]))
                << "page " << page << " line " << i + 1;
    }
};

TEST_F(HelpTest, PagesShowTheirTextsFromRow4ToRow18) {
    struct Case {
        std::initializer_list<std::uint8_t> scans;
        int page;
        const char* const* lines;
        int count;
    };
    // All cases share one console, so each opening has to draw over the page left by the case
    // before it.
    const Case cases[] = {
        {{}, 1, kPage1, 15},
        {{scan::pgdn}, 2, kPage2, 15},
        {{scan::pgdn, scan::pgdn}, 3, kPage3, 5},
        // Shown again after a full turn: still not scrolled.
        {{scan::pgdn, scan::pgdn, scan::pgdn}, 1, kPage1, 15},
        {{scan::pgup, scan::pgup}, 2, kPage2, 15},
    };
    for (const Case& k : cases) {
        open_after(k.scans);
        expect_page(k.page, k.lines, k.count);
        for (int y = 4; y <= 18; ++y) EXPECT_ATTR_RUN(6, 71, y, 48);
    }
}

TEST_F(HelpTest, CreditLinesOfPage3StayInsideTheBox) {
    open_after({scan::pgup});
    // Column 73 is the last of the interior, so a blank there on each row shows that no line runs
    // up to the frame. The corner and the blank row 20 below show that no text spilled over the
    // bottom either.
    for (int y = 9; y <= 18; ++y) EXPECT_EQ(ch(73, y), ' ') << "row " << y;
    EXPECT_ROW_PART(19, 5, 5, "└");
    EXPECT_ROW_PART(20, 6, 75, std::string(70, ' '));
}

TEST_F(HelpTest, PagesTurnBothWaysAndWrap) {
    struct Case {
        std::initializer_list<std::uint8_t> scans;
        int page;
    };
    // Help opens on page 1 and has three pages: three PgDn go 1, 2, 3, 1, and two PgUp go 1, 3, 2.
    // F1, Home and End turn nothing.
    const Case cases[] = {
        {{scan::pgdn}, 2},
        {{scan::pgdn, scan::pgdn}, 3},
        {{scan::pgdn, scan::pgdn, scan::pgdn}, 1},
        {{scan::pgup}, 3},
        {{scan::pgup, scan::pgup}, 2},
        {{scan::pgup, scan::pgup, scan::pgup}, 1},
        {{scan::pgdn, scan::pgup}, 1},
        {{scan::f1, scan::home, scan::end}, 1},
    };
    const char* const* firsts[] = {kPage1, kPage2, kPage3};
    for (const Case& k : cases) {
        open_after(k.scans);
        EXPECT_ROW_PART(3, 13, 19, "page " + std::to_string(k.page) + " ");
        // The three first lines differ, so one row is enough to tell which page is shown.
        EXPECT_ROW_PART(4, 6, 73, interior_row(firsts[k.page - 1][0]));
    }
}

TEST_F(HelpTest, BoxTitlesAndShadow) {
    open_after({});
    EXPECT_ROW_PART(3, 5, 12, "┌─ Aide ");
    EXPECT_ROW_PART(3, 63, 74, "─ P.préc. ─┐");
    EXPECT_ROW_PART(19, 5, 21, "└─ Echap=Retour ─");
    EXPECT_ROW_PART(19, 63, 74, "─ P.suiv. ─┘");
    EXPECT_ATTR_RUN(5, 74, 3, 63);
    EXPECT_ATTR_RUN(5, 74, 19, 63);
    // The box covers columns 5 to 74 and rows 3 to 19. Its shadow lies one cell to the right and
    // one down: column 75 on rows 4 to 20, and row 20 from column 6 to 75. The cells around it
    // must keep attribute 7.
    for (int y = 4; y <= 20; ++y) EXPECT_EQ(attr(75, y), 78) << "shadow, row " << y;
    EXPECT_ATTR_RUN(6, 75, 20, 78);
    EXPECT_EQ(attr(4, 4), 7);
    EXPECT_EQ(attr(5, 20), 7);
    EXPECT_EQ(attr(76, 4), 7);
}

TEST_F(HelpTest, EscReturnsInsideTheInteriorWithHelpOnScreen) {
    ext(scan::pgdn);
    key('a');
    key(kEsc);
    EXPECT_EQ(run_to_end([&] { show_help(console); }), -1);
    // The window is left on the interior, so a caller that draws next has to set its own; the F4
    // test below checks that this is done.
    EXPECT_EQ(console.screen.window(), (Rect{6, 4, 73, 18}));
    EXPECT_ROW_PART(3, 13, 19, "page 2 ");
    EXPECT_EQ(backend.keys_left(), 0u);
}

// The letters whose codes are those of PgUp and PgDn must not turn pages, nor
// an extended key whose scan code is that of Esc end the help.
TEST_F(HelpTest, OrdinaryKeysDoNotActAsExtendedOnes) {
    key('I');  // 73, as PgUp
    key('Q');  // 81, as PgDn
    ext(kEsc);
    // Adds no key of its own: the three queued above are what the help reads, and stopping at -2
    // shows that none of them ended it.
    open_after({});
    EXPECT_ROW_PART(3, 13, 19, "page 1 ");
    EXPECT_EQ(backend.keys_left(), 0u);
}

// Calls a hook each time the screen is shown, that is before each key is read.
class HookedBackend : public HeadlessBackend {
  public:
    void present(const Screen& s) override {
        HeadlessBackend::present(s);
        // Calling an empty std::function throws, and the screen may be shown before a test has set
        // the hook.
        if (hook) hook();
    }
    std::function<void()> hook;
};

TEST(HelpRedraw, ExtendedKeysRedrawThePageOrdinaryKeysLeaveIt) {
    struct Case {
        KeyEvent key;
        bool redrawn;
    };
    for (Case k : {Case{{'x', 0}, false}, Case{{' ', 0}, false}, Case{{0, scan::f1}, true},
                   Case{{0, scan::down}, true}}) {
        HookedBackend backend;
        Console console(backend);
        bool first = true;
        // A blot on the text before the first key: gone only if the page is drawn again.
        backend.hook = [&] {
            // The blot is made at the first showing only. Made at each one, it would come back
            // after a redraw and hide it.
            if (first) console.screen.cell(10, 10).ch = '#';
            first = false;
        };
        backend.push_key(k.key);
        // Esc follows the tested key, so show_help returns by itself and needs no run_to_end.
        backend.push_char(kEsc);
        show_help(console);
        EXPECT_EQ(console.screen.cell(10, 10).ch == '#', !k.redrawn)
            << int(k.key.ch) << "/" << int(k.key.scan);
        EXPECT_EQ(console.screen.row_text(3, 13, 19), "page 1 ");
    }
}

TEST_F(HelpTest, F4EntryRedrawsTheListOverTheBox) {
    CommandTable table;
    add_help_command(table);
    const Command* f4 = table.for_scan(scan::f4);
    // Ends the test here if F4 has no command, before the pointer is used below.
    ASSERT_NE(f4, nullptr);
    key(kEsc);
    EXPECT_EQ(run_to_end([&] { (*f4)(console, state); }), -1);
    EXPECT_ROW_PART(22, 22, 30, " F4=Aide ");
    // The title and the shadow must both be gone, and the window must be the list's again.
    EXPECT_NE(row(3, 7, 12), " Aide ");
    EXPECT_NE(attr(75, 10), 78);
    EXPECT_EQ(console.screen.window(), (Rect{2, 2, 78, 21}));
}

TEST_F(HelpTest, ListLoopOpensItWithF4) {
    draw_event_list(console, state, kNoPagingKey);
    ext(scan::f4);
    // No Esc is queued, so the loop stops inside the help with its first page on screen.
    EXPECT_EQ(run_to_end([&] { command_loop(console, state, make_command_table()); }), -2);
    EXPECT_ROW_PART(3, 7, 19, " Aide page 1 ");
}

}  // namespace
}  // namespace qv

/*
 * Drives the calendar screen with scripted keys and reads the result back from the text screen. A
 * year is typed at a prompt in the list's window, then a framed page shows six months, and PgUp
 * and PgDn move by half a year. Here run_to_end gives -2 when the script runs out while the screen
 * still waits for a key, and -1 when the screen was left. The last tests open the calendar through
 * the command table and the list's loop.
 */
#include "screens/calendar.h"

#include <sstream>
#include <vector>

#include "app/command_loop.h"
#include "screens/event_list.h"
#include "support/screen_test.h"
#include "text/cp437.h"

namespace qv {
namespace {

class CalendarTest : public test::ScreenTest {
  protected:
    // The calendar is opened from the list, whose window is its area.
    CalendarTest() { console.screen.set_window(2, 2, 78, 21); }

    // Gives the year, turns the half-years, and stops on the page shown.
    void open_on(std::string_view year, std::initializer_list<std::uint8_t> scans = {}) {
        // The script must be complete before the run, which ends when the keys are used up and so
        // leaves the last page on screen. That also lets one test call this repeatedly on the same
        // console.
        type(year);
        key(kEnter);
        for (std::uint8_t s : scans) ext(s);
        // A failed ASSERT leaves this helper only; the checks of the calling test still run.
        ASSERT_EQ(run_to_end([&] { show_calendar(console); }), -2);
    }

    // The numbers of a month block read row by row, from its origin.
    std::vector<int> days_in_block(int x, int y) const {
        // Six rows are enough for any month: at worst 6 empty cells and 31 days make 37, over 35
        // and under 42. Blank rows add no numbers.
        std::vector<int> days;
        for (int r = y; r < y + 6; ++r) {
            std::istringstream in(row(r, x, x + 20));
            for (int d; in >> d;) days.push_back(d);
        }
        return days;
    }
};

TEST_F(CalendarTest, MonthsStartUnderTheirWeekdayAndHaveTheirLength) {
    struct Case {
        const char* year;
        std::initializer_list<std::uint8_t> scans;
        // The origin is the row of the first week. The weekday names are one row above it and the
        // month's heading two.
        int x, y;  // block origin
        const char* heading;
        int weekday;  // of the 1st, 0 = "Di"
        int length;
        // Follows from the two before it: y + (weekday + length - 1) / 7. For May 1998 that is 16
        // + 35 / 7 = 21, and for February 2026 it is 6 + 27 / 7 = 9.
        int last_row;
    };
    const Case cases[] = {
        {"1900", {}, 5, 6, " Jan 1900", 0, 31, 10},
        {"1900", {}, 30, 6, " Fév 1900", 3, 29, 10},
        {"1900", {}, 55, 6, " Mar 1900", 4, 31, 10},
        {"1999", {}, 30, 6, " Fév 1999", 1, 28, 10},
        {"2000", {}, 30, 6, " Fév 2000", 2, 29, 10},
        {"1998", {}, 30, 16, " Mai 1998", 5, 31, 21},
        {"1995", {}, 5, 16, " Avr 1995", 6, 30, 21},
        {"1995", {scan::pgdn}, 55, 16, " Déc 1995", 5, 31, 21},
        {"2099", {scan::pgdn}, 55, 16, " Déc 2099", 2, 31, 20},
        {"2026", {}, 30, 6, " Fév 2026", 0, 28, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.heading);
        open_on(k.year, k.scans);
        EXPECT_ROW_PART(k.y - 2, k.x, k.x + 8, k.heading);
        EXPECT_ROW_PART(k.y - 1, k.x, k.x + 20, " Di Lu Ma Me Je Ve Sa");
        // Each day takes three columns, right-aligned. May 1998 starts on a Friday, index 5, so
        // its 1 ends the cell at columns 45 to 47.
        EXPECT_ROW_PART(k.y, k.x + 3 * k.weekday, k.x + 3 * k.weekday + 2, "  1");
        std::vector<int> expected;
        for (int d = 1; d <= k.length; ++d) expected.push_back(d);
        EXPECT_EQ(days_in_block(k.x, k.y), expected) << dump();
        EXPECT_NE(row(k.last_row, k.x, k.x + 20), std::string(21, ' ')) << dump();
        // When the month fills all six rows, the next row is outside the block and is not checked.
        if (k.last_row < k.y + 5) {
            EXPECT_EQ(row(k.last_row + 1, k.x, k.x + 20), std::string(21, ' ')) << dump();
        }
    }
}

TEST_F(CalendarTest, FirstHalfPage) {
    open_on("1998");
    EXPECT_ROW_PART(1, 1, 4, "╔═══");
    EXPECT_ROW_PART(1, 5, 23, " 1998 1er semestre ");
    EXPECT_ROW_PART(1, 60, 72, " Version 1.0 ");
    EXPECT_ROW_PART(1, 79, 79, "╗");
    EXPECT_ROW_PART(24, 1, 17, "╚════════════════");
    EXPECT_ROW_PART(24, 18, 79, " P.préc. = avant ■ P.suiv. = après ■ Echap = fin ════════════╝");
    // Character 254 is the small square of code page 437. Note that ch and attr take the column
    // first, row the line first.
    EXPECT_EQ(ch(35, 24), 254);
    EXPECT_ROW_PART(4, 1, 79,
                    "║    Jan 1998                 Fév 1998                 Mar 1998"
                    "               ║");
    EXPECT_ROW_PART(14, 1, 79,
                    "║    Avr 1998                 Mai 1998                 Jui 1998"
                    "               ║");
    for (int x : {5, 30, 55})
        for (int y : {5, 15}) EXPECT_ROW_PART(y, x, x + 20, " Di Lu Ma Me Je Ve Sa");
    // 30 is 0x1E, yellow on blue. The shadow, 64 or 0x40, is black on red and lies one column
    // right of and one row below the frame; the corners at (80, 1) and (1, 25) keep attribute 14
    // because the shadow is offset.
    for (int y = 1; y <= 24; ++y) EXPECT_ATTR_RUN(1, 79, y, 30);
    for (int y = 2; y <= 25; ++y) EXPECT_EQ(attr(80, y), 64) << "shadow, row " << y;
    EXPECT_ATTR_RUN(2, 80, 25, 64);
    EXPECT_EQ(attr(80, 1), 14);
    EXPECT_EQ(attr(1, 25), 14);
    EXPECT_EQ(console.screen.window(), (Rect{1, 1, 79, 24}));
}

TEST_F(CalendarTest, SecondHalfPageHasItsTitleAndNoCredit) {
    open_on("1998", {scan::pgdn});
    EXPECT_ROW_PART(1, 1, 25, "╔═══ 1998 2ème semestre ═");
    // Plain border now stands where the first half shows its version.
    EXPECT_ROW_PART(1, 59, 79, "════════════════════╗");
    // June and July are both headed "Jui", at column 55 of the first half and column 5 of the
    // second.
    EXPECT_ROW_PART(4, 5, 58, " Jui 1998                 Aou 1998                 Sep");
    EXPECT_ROW_PART(14, 5, 58, " Oct 1998                 Nov 1998                 Déc");
}

TEST_F(CalendarTest, HalfYearsTurnAndWrapAtBothEnds) {
    struct Case {
        const char* year;
        std::initializer_list<std::uint8_t> scans;
        const char* title;
    };
    // The years form a ring: after the second half of 2099 comes the first half of 1900, and the
    // reverse. Going back from a first half lands on the second half of the year before.
    const Case cases[] = {
        {"1995", {scan::pgdn}, " 1995 2ème semestre "},
        {"1995", {scan::pgdn, scan::pgdn}, " 1996 1er semestre "},
        {"1995", {scan::pgup}, " 1994 2ème semestre "},
        {"1995", {scan::pgup, scan::pgup}, " 1994 1er semestre "},
        {"1995", {scan::pgdn, scan::pgup}, " 1995 1er semestre "},
        {"1900", {scan::pgup}, " 2099 2ème semestre "},
        {"1900", {scan::pgup, scan::pgdn}, " 1900 1er semestre "},
        {"2099", {scan::pgdn}, " 2099 2ème semestre "},
        {"2099", {scan::pgdn, scan::pgdn}, " 1900 1er semestre "},
    };
    for (const Case& k : cases) {
        open_on(k.year, k.scans);
        const std::string title = k.title;
        // The width is counted in code page 437, where è is one byte and one cell; in UTF-8 it
        // takes two bytes and the range would be a column too wide.
        EXPECT_ROW_PART(1, 5, 4 + static_cast<int>(to_cp437(title).size()), title);
        const bool first_half = title.find("1er") != std::string::npos;
        EXPECT_EQ(row(1, 60, 72) == " Version 1.0 ", first_half) << dump();
    }
}

TEST_F(CalendarTest, YearPromptInTheListWindow) {
    // A mark outside the window, to show that clearing for the prompt stays within the list's
    // area.
    console.screen.cell(1, 1) = {'X', 30};
    // No key is scripted, so the run stops at the empty prompt.
    EXPECT_EQ(run_to_end([&] { show_calendar(console); }), -2);
    EXPECT_ROW_PART(4, 32, 45, "* CALENDRIER *");
    EXPECT_ATTR_RUN(32, 45, 4, 6);
    EXPECT_ROW_PART(18, 31, 46, "Agenda perpétuel");
    EXPECT_ATTR_RUN(31, 46, 18, 14);
    EXPECT_ROW_PART(8, 26, 56, "Entrez l'année de départ :     ");
    EXPECT_ATTR_RUN(26, 52, 8, 7);
    // Four cells, one for each digit of a year.
    EXPECT_ATTR_RUN(53, 56, 8, 30);
    EXPECT_ATTR_RUN(2, 25, 8, 14);
    EXPECT_ATTR_RUN(57, 78, 8, 14);
    EXPECT_EQ(ch(1, 1), 'X') << "outside the list window";
    EXPECT_EQ(attr(79, 8), 7);
}

TEST_F(CalendarTest, YearsOutsideTheRangeAndEscAreRefusedForOneSecond) {
    struct Case {
        const char* typed;
        bool esc;
    };
    for (Case k : {Case{"1899", false}, Case{"2100", false}, Case{"19", true}, Case{"0", false},
                   Case{"-5", false}}) {
        SCOPED_TRACE(k.typed);
        HeadlessBackend timed;
        // The message lasts one second, so stopping at 500 ms catches it before it is wiped. This
        // needs a backend of its own, as the limit would end the fixture's other runs too.
        timed.time_limit_ms = 500;  // stops the test while the message is shown
        Console c(timed);
        c.screen.set_window(2, 2, 78, 21);
        timed.type(k.typed);
        // Esc is refused like a bad year and does not leave the prompt.
        timed.push_char(k.esc ? kEsc : kEnter);
        EXPECT_THROW(show_calendar(c), ScriptExhausted);
        const std::string message = c.screen.row_text(14, 2, 78);
        EXPECT_NE(message.find("1900"), std::string::npos) << test::dump_screen(c.screen);
        EXPECT_NE(message.find("2099"), std::string::npos) << test::dump_screen(c.screen);
        EXPECT_EQ(c.screen.row_text(8, 26, 52), "Entrez l'année de départ : ");
    }
}

TEST_F(CalendarTest, PromptAsksAgainUntilAYearInRange) {
    type("1899");
    key(kEnter);
    type("2100");
    key(kEnter);
    key(kEsc);
    type("1900");
    key(kEnter);
    EXPECT_EQ(run_to_end([&] { show_calendar(console); }), -2);
    EXPECT_ROW_PART(1, 5, 23, " 1900 1er semestre ");
    // Three refusals, for 1899, 2100 and Esc. The test asks for at least 3000 ms, so other short
    // waits do not break it.
    EXPECT_GE(backend.elapsed_ms(), 3000) << "one second for each refusal";
    EXPECT_TRUE(backend.sounds().empty());
}

TEST_F(CalendarTest, OtherKeysBeepAndKeepTheHalfYear) {
    type("1998");
    key(kEnter);
    ext(scan::pgdn);
    key('x');
    ext(scan::f1);
    ext(kEsc);  // an extended key whose scan code is that of Esc
    EXPECT_EQ(run_to_end([&] { show_calendar(console); }), -2);
    EXPECT_ROW_PART(1, 5, 24, " 1998 2ème semestre ");
    // Each refused key gives a 300 Hz tone and then 0 for silence.
    EXPECT_EQ(backend.sounds(), (std::vector<int>{300, 0, 300, 0, 300, 0}));
    EXPECT_GE(backend.elapsed_ms(), 3 * 200);
}

TEST_F(CalendarTest, EscLeavesABlankFullScreen) {
    type("1998");
    key(kEnter);
    ext(scan::pgdn);
    key(kEsc);
    EXPECT_EQ(run_to_end([&] { show_calendar(console); }), -1);
    EXPECT_EQ(console.screen.window(), (Rect{1, 1, 80, 25}));
    // Later text written without setting a colour takes this attribute.
    EXPECT_EQ(console.screen.text_attr, 14);
    for (int y = 1; y <= 25; ++y) {
        EXPECT_ROW(y, std::string(80, ' '));
        EXPECT_ATTR_RUN(1, 80, y, 14);
    }
}

TEST_F(CalendarTest, CEntryRedrawsTheListAndItsMenuLines) {
    CommandTable table;
    add_calendar_command(table);
    const Command* entry = table.for_char('C');
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(table.for_scan(scan::f9), nullptr);
    type("1998");
    key(kEnter);
    key(kEsc);
    // show_calendar by itself leaves a blank screen, so the redrawn list and its window checked
    // below are the work of the command entry.
    EXPECT_EQ(run_to_end([&] { (*entry)(console, state); }), -1);
    EXPECT_ROW_PART(22, 22, 30, " F4=Aide ");
    EXPECT_NE(row(24).find("C=Calend."), std::string::npos) << dump();
    EXPECT_EQ(console.screen.window(), (Rect{2, 2, 78, 21}));
}

// From the list screen's loop: "c" and "C" open the calendar, F9 does not.
TEST_F(CalendarTest, ListLoopOpensItWithEitherCaseOfC) {
    struct Case {
        KeyEvent key;
        bool opens;
    };
    for (Case k : {Case{{'c', 0}, true}, Case{{'C', 0}, true}, Case{{0, scan::f9}, false}}) {
        HeadlessBackend keys;
        Console c(keys);
        State st;
        draw_event_list(c, st, kNoPagingKey);
        keys.push_key(k.key);
        keys.type("2001");
        keys.push_char(kEnter);
        // The loop has no key to leave it, so both outcomes end in the exception. When F9 opens
        // nothing, 2001 and Enter go to the list instead, and the title does not appear.
        EXPECT_THROW(command_loop(c, st, make_command_table()), ScriptExhausted);
        EXPECT_EQ(c.screen.row_text(1, 5, 23) == " 2001 1er semestre ", k.opens)
            << test::dump_screen(c.screen);
    }
}

}  // namespace
}  // namespace qv

/*
 * Checks how the event list is drawn, paged and coloured. A test fills state.table through add or
 * fill, calls draw_event_list, then reads characters, attributes and the window back from the
 * console's screen. The key passed in can move state.page_top, so kNoPagingKey is used where the
 * drawing alone matters. The fixture fixes today's date and the critical delays, which the
 * coloured rows are measured against.
 */
#include "screens/event_list.h"

#include "support/events.h"
#include "support/screen_test.h"

namespace qv {
namespace {

class EventListTest : public test::ScreenTest {
  protected:
    EventListTest() {
        // Weekday 6 is Saturday. The day number starts at 0, and the critical-mode test expects
        // drawing to have filled it in.
        state.today = {{4, 11, 1995}, 6, 0};
        state.settings = {15, 7, 300};
    }
    void add(int day, int month, int year, std::string_view text) {
        test::append_event(state.table, test::event(day, month, year, text));
    }
    void fill(int count) {
        for (int i = 0; i < count; ++i) add(1, 1, 1995, "e");
    }
};

TEST_F(EventListTest, FrameLabelsAndCount) {
    add(4, 1, 1995, "Réunion");
    draw_event_list(console, state, kNoPagingKey);
    EXPECT_ROW_PART(1, 1, 2, "╔═");
    EXPECT_ROW_PART(1, 3, 6, " N° ");
    EXPECT_ROW_PART(1, 9, 20, " Quovarines ");
    EXPECT_ROW_PART(1, 22, 34, "    1 Enreg. ");
    EXPECT_ROW_PART(1, 65, 74, "JJ/MM/AAAA");
    EXPECT_ROW_PART(1, 76, 79, "Js═╗");
    EXPECT_ROW_PART(22, 1, 2, "╚═");
    EXPECT_ROW_PART(22, 22, 30, " F4=Aide ");
    EXPECT_ROW_PART(22, 54, 62, " Ver 1.0 ");
    EXPECT_ROW_PART(22, 79, 79, "╝");
    EXPECT_ATTR_RUN(3, 6, 1, 78);
    EXPECT_ATTR_RUN(22, 34, 1, 78);
    EXPECT_ATTR_RUN(22, 30, 22, 31);
    EXPECT_ATTR_RUN(34, 51, 22, 30);
    EXPECT_ATTR_RUN(1, 79, 11, 30);
    EXPECT_ROW_PART(22, 33, 52, "═ Agenda perpétuel ═");
    EXPECT_EQ(ch(80, 1), ' ');
    // The inside of the frame stays set as the window, so later output counts from column 2, row
    // 2.
    EXPECT_EQ(console.screen.window(), (Rect{2, 2, 78, 21}));
}

TEST_F(EventListTest, RowLayout) {
    add(4, 1, 1995, "Réunion");
    draw_event_list(console, state, kNoPagingKey);
    std::string dots;
    // The text column is 56 wide: "Réunion" takes 7 places and 49 dots fill the rest.
    for (int i = 0; i < 49; ++i) dots += "·";
    EXPECT_ROW_PART(2, 2, 78, "    1│Réunion" + dots + "│ 4/ 1/1995│Me ");
    EXPECT_ATTR_RUN(2, 78, 2, 30);
    EXPECT_ROW_PART(3, 2, 78, std::string(77, ' '));
    EXPECT_EQ(console.screen.text_attr, 30);
}

TEST_F(EventListTest, StoredControlBytesAreDrawnAsTheirGlyphs) {
    std::string all;
    for (int b = 0; b < 32; ++b) all += static_cast<char>(b);
    all += '\x7F';
    EventRecord rec = test::event(5, 1, 1995, "• Réunion ♪ chorale");
    // The bullet is stored as byte 07, the bell code. Sent out as a control it would beep, hence
    // the beep check at the end.
    ASSERT_EQ(rec.text.substr(0, 1), "\x07");
    test::append_event(state.table, rec);
    rec.text = all;
    test::append_event(state.table, rec);
    draw_event_list(console, state, kNoPagingKey);
    std::string dots;
    for (int i = 0; i < 37; ++i) dots += "·";
    EXPECT_ROW_PART(2, 2, 78, "    1│• Réunion ♪ chorale" + dots + "│ 5/ 1/1995│Je ");
    for (int i = 0; i < 33; ++i) EXPECT_EQ(ch(8 + i, 3), static_cast<std::uint8_t>(all[i])) << i;
    EXPECT_ROW_PART(3, 8, 40, " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂") << "00 as a blank";
    EXPECT_EQ(console.screen.take_beeps(), 0);
}

TEST_F(EventListTest, TextWidths) {
    add(1, 1, 1995, std::string(55, 'a'));
    add(1, 1, 1995, std::string(56, 'b'));
    add(1, 1, 1995, std::string(70, 'c'));  // written by another program
    draw_event_list(console, state, kNoPagingKey);
    // 55 letters leave room for one dot, 56 fill the column, and 70 lose their last 14 so that the
    // date still starts at column 65.
    EXPECT_ROW_PART(2, 8, 64, std::string(55, 'a') + "·│");
    EXPECT_ROW_PART(3, 8, 64, std::string(56, 'b') + "│");
    EXPECT_ROW_PART(4, 8, 64, std::string(56, 'c') + "│");
    EXPECT_ROW_PART(4, 65, 78, " 1/ 1/1995│Di ");
    EXPECT_ROW_PART(5, 2, 78, std::string(77, ' '));
}

TEST_F(EventListTest, DamagedValuesStayOnTheirRow) {
    add(99, 0, -5, "x");
    state.table[1].weekday = "Dimanche";
    // "-32768" needs six places where a year has four. The overflow may spoil this row, but must
    // not reach column 78 or wrap onto row 3.
    state.table[1].year = -32768;
    draw_event_list(console, state, kNoPagingKey);
    EXPECT_EQ(row(2, 78, 78), " ") << dump();
    EXPECT_ROW_PART(3, 2, 78, std::string(77, ' '));
}

struct PagingCase {
    int count, page_top;
    std::uint8_t key;
    int expected;
};

// A page holds 20 events. Moving past the end goes to 1: 41 + 20 = 61 is beyond 45. Moving up, 1 -
// 20 = -19 and 50 - 100 = -50 wrap to the last full page, count - 19 (26 of 45, 481 of 500), while
// 15 - 20 = -5 and 90 - 100 = -10 stop at 1. A page_top of 0, or of 46 with 45 events, is reset to
// 1 even by a key that does not page.
TEST_F(EventListTest, Paging) {
    for (PagingCase p : {PagingCase{45, 1, scan::pgdn, 21},
                         {45, 21, scan::pgdn, 41},
                         {45, 41, scan::pgdn, 1},
                         {45, 1, scan::pgup, 26},
                         {45, 1, scan::end, 1},
                         {500, 50, scan::home, 481},
                         {500, 90, scan::home, 1},
                         {500, 150, scan::home, 50},
                         {500, 450, scan::end, 1},
                         {500, 15, scan::pgup, 1},
                         {0, 1, scan::pgdn, 1},
                         {20, 1, scan::pgup, 1},
                         {20, 1, scan::pgdn, 1},
                         {45, 0, '*', 1},
                         {45, 46, '*', 1},
                         {45, 45, '*', 45}}) {
        state.table = EventTable();
        fill(p.count);
        state.page_top = p.page_top;
        draw_event_list(console, state, p.key);
        EXPECT_EQ(state.page_top, p.expected)
            << p.count << " events, from " << p.page_top << " key " << int(p.key);
    }
}

TEST_F(EventListTest, LastPageMayBeShort) {
    fill(45);
    state.page_top = 41;
    draw_event_list(console, state, kNoPagingKey);
    EXPECT_ROW_PART(2, 3, 6, "  41");
    EXPECT_ROW_PART(6, 3, 6, "  45");
    EXPECT_ROW_PART(7, 2, 78, std::string(77, ' '));
}

TEST_F(EventListTest, CriticalColoursAndDayCounts) {
    // Today 4/11/1995, 15 days ahead, 7 overdue.
    add(27, 10, 1995, "trop ancien");
    add(28, 10, 1995, "en retard");
    add(4, 11, 1995, "du jour");
    add(19, 11, 1995, "bientôt");
    add(20, 11, 1995, "trop loin");
    state.critical_mode = true;
    draw_event_list(console, state, kNoPagingKey);
    struct Expect {
        int row;
        std::uint8_t attr;
        const char* js;
    };
    // 27/10 is 8 days past and 20/11 is 16 days ahead, one beyond each limit, so those rows keep
    // the normal colour and the weekday. The limits themselves still count as critical.
    for (Expect e :
         {Expect{2, 30, "Ve"}, {3, 64, " 7"}, {4, 112, " 0"}, {5, 80, "15"}, {6, 30, "Lu"}}) {
        EXPECT_ATTR_RUN(3, 77, e.row, e.attr);
        EXPECT_ROW_PART(e.row, 76, 77, e.js);
        EXPECT_EQ(attr(2, e.row), 30) << "column 2 stays yellow on blue";
        EXPECT_EQ(attr(78, e.row), 30);
    }
    EXPECT_EQ(state.today.day_number, 107995);

    state.critical_mode = false;
    draw_event_list(console, state, kNoPagingKey);
    EXPECT_ATTR_RUN(3, 77, 4, 30);
    EXPECT_ROW_PART(4, 76, 77, "Sa");
}

TEST_F(EventListTest, ZeroDelaysColourOnlyToday) {
    add(3, 11, 1995, "hier");
    add(4, 11, 1995, "du jour");
    add(5, 11, 1995, "demain");
    // With both delays at 0 a neighbour one day away is already outside, while a difference of 0
    // still gets today's colour.
    state.settings.days_ahead = 0;
    state.settings.days_overdue = 0;
    state.critical_mode = true;
    draw_event_list(console, state, kNoPagingKey);
    EXPECT_ATTR_RUN(3, 77, 2, 30);
    EXPECT_ATTR_RUN(3, 77, 3, 112);
    EXPECT_ATTR_RUN(3, 77, 4, 30);
}

}  // namespace
}  // namespace qv

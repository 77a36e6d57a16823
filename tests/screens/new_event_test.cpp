/*
 * Types whole dialogues for adding an event and checks the stored record, the page of the list
 * that is shown and the screen itself. Keys are queued before new_event runs: a complete script
 * lets it return, and an incomplete one stops it at the field that waits, where run_to_end gives
 * -2 and the screen can be compared. An empty queue after a return shows that the dialogue asked
 * for as many fields as the script answers. Tests that loop over cases start each one from a fresh
 * State, because the fixture's state lasts for the whole test.
 */
#include <string>
#include <tuple>

#include "dates/day_number.h"
#include "dates/feasts.h"
#include "screens/editing_commands.h"
#include "support/events.h"
#include "support/screen_test.h"
#include "text/cp437.h"

namespace qv {
namespace {

class NewEventTest : public test::ScreenTest {
  protected:
    // The tests count on 1995 as the current year. A test that assigns a fresh State loses this
    // date and must set it again if the year matters to it.
    NewEventTest() { state.today = {{4, 11, 1995}, 6, 0}; }

    void fill(int count) {
        for (int n = 1; n <= count; ++n)
            test::append_event(state.table, test::event(1, 1, 1995, "e"));
    }
    // Typed keys, Enter and Esc included ("\r", "\x1b").
    void keys(std::string_view utf8) {
        std::size_t from = 0;
        // Runs one step past the end so that text with no control key after it, such as "Anniv",
        // is typed too. "x\r0\r" is sent as x, Enter, 0, Enter.
        for (std::size_t i = 0; i <= utf8.size(); ++i) {
            // The cast keeps accented letters whole: where char is signed, their UTF-8 bytes are
            // negative and would pass for control keys.
            if (i < utf8.size() && static_cast<unsigned char>(utf8[i]) >= 32) continue;
            type(utf8.substr(from, i - from));
            if (i < utf8.size()) key(static_cast<std::uint8_t>(utf8[i]));
            from = i + 1;
        }
    }
    // F1 from the list screen: the dialogue, then the list redrawn.
    void press_f1() {
        CommandTable table;
        add_editing_commands(table);
        (*table.for_scan(scan::f1))(console, state);
    }
    // Slots count from 1, so the record at event_count is the last one; it is the new event only
    // after an addition.
    const EventRecord& added() const { return state.table[state.table.event_count]; }
};

TEST_F(NewEventTest, DialogueLinesAndFields) {
    fill(41);
    keys("Anniv");
    EXPECT_EQ(run_to_end([&] { new_event(console, state); }), -2);
    EXPECT_ROW_PART(23, 8, 77,
                    "* 1er car., PAQUES, ASCENSION, PENTECOTE = Quovar. permanent ?=Calend.");
    EXPECT_ATTR_RUN(8, 77, 23, 0x1E);
    EXPECT_ROW_PART(24, 3, 6, "  42");
    EXPECT_ATTR_RUN(3, 6, 24, 0x4E);
    EXPECT_ROW_PART(24, 8, 12, "Anniv");
    EXPECT_ATTR_RUN(8, 12, 24, 0x3F);
    EXPECT_ATTR_RUN(13, 63, 24, 0x4E);
    EXPECT_ROW_PART(25, 2, 58, " Edition    Echap=Pas de changement   Entrée=Confirmation");
    EXPECT_ATTR_RUN(2, 58, 25, 0x1E);
    EXPECT_TRUE(console.screen.cursor_visible());
}

TEST_F(NewEventTest, DayPastMonthEndKeptAsTypedAndPlacedOnTheNextDay) {
    fill(25);
    // 31 April is stored as typed, but its day number and weekday are those of 1 May 1995, a
    // Monday.
    keys("Rendez-vous\r31\r4\r1995\r");
    press_f1();
    EXPECT_EQ(state.table.event_count, 26);
    const EventRecord& rec = added();
    EXPECT_EQ(rec.slot, 26);
    EXPECT_EQ(rec.text, "Rendez-vous");
    EXPECT_EQ(std::tie(rec.day, rec.month, rec.year), std::make_tuple(31, 4, 1995));
    EXPECT_EQ(rec.day_number, compute_day_number(1, 5, 1995));
    EXPECT_EQ(rec.weekday, "Lu");
    EXPECT_TRUE(state.modified);
    EXPECT_EQ(state.page_top, 7);
    EXPECT_ROW_PART(21, 3, 12, "  26│Rende");
    EXPECT_ROW_PART(21, 64, 77, "│31/ 4/1995│Lu");
    EXPECT_ROW_PART(23, 2, 12, "Quovarines:");
    EXPECT_FALSE(console.screen.cursor_visible());
}

TEST_F(NewEventTest, NewEventLandsOnTheLastListRow) {
    const struct {
        // The list shows 20 rows, so the new event is on the last one when page_top is the new
        // count less 19, and never below 1: 25 events become 26 and give 7, while 19 become 20 and
        // give 1.
        int before, page_top;
    } cases[] = {{0, 1}, {19, 1}, {20, 2}, {25, 7}, {998, 980}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.before);
        state = State{};
        state.today = {{4, 11, 1995}, 6, 0};
        fill(tc.before);
        // No case expects 3, so the value found afterwards was set by the new event.
        state.page_top = 3;
        keys("x\r1\r1\r2000\r");
        new_event(console, state);
        EXPECT_EQ(state.table.event_count, tc.before + 1);
        EXPECT_EQ(state.page_top, tc.page_top);
    }
}

TEST_F(NewEventTest, MovableFeastsTakeThisYearsDateWithoutAskingOne) {
    const struct {
        const char* typed;
        const char* text;
        int day, month;
        const char* weekday;
    } cases[] = {{"Paques", "* Jour de Pâques", 16, 4, "Di"},
                 {"ascension", "* Jour de l'Ascension", 25, 5, "Je"},
                 {"PenteCOTE", "* Jour de la Pentecôte", 4, 6, "Di"}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.typed);
        state = State{};
        state.today = {{4, 11, 1995}, 6, 0};
        fill(30);
        state.page_top = 3;
        keys(tc.typed);
        key(kEnter);
        new_event(console, state);
        // The text and one Enter are the whole script, so returning at all shows that no date was
        // asked.
        EXPECT_EQ(backend.keys_left(), 0u);
        EXPECT_EQ(state.table.event_count, 31);
        const EventRecord& rec = added();
        EXPECT_EQ(rec.text, to_cp437(tc.text));
        EXPECT_EQ(std::tie(rec.day, rec.month, rec.year), std::make_tuple(tc.day, tc.month, 1995));
        EXPECT_EQ(rec.day_number, compute_day_number(tc.day, tc.month, 1995));
        EXPECT_EQ(rec.weekday, tc.weekday);
        EXPECT_EQ(rec.slot, 31);
        EXPECT_EQ(state.page_top, 3) << "the feast path leaves the page alone";
        EXPECT_TRUE(state.modified);
    }
}

TEST_F(NewEventTest, NearFeastTextsAreOrdinaryAndAskADate) {
    // A space, an accent or a digit makes the name an ordinary text. The dialogue then waits for a
    // day that isn't in the queue, hence -2 and no event added.
    for (const char* typed : {"PAQUES ", "Pâques", "PAQUES2"}) {
        SCOPED_TRACE(typed);
        state = State{};
        keys(typed);
        key(kEnter);
        EXPECT_EQ(run_to_end([&] { new_event(console, state); }), -2);
        EXPECT_EQ(row(23, 8, 77),
                  "* 1er car., PAQUES, ASCENSION, PENTECOTE = Quovar. permanent          ")
            << dump();
        EXPECT_EQ(state.table.event_count, 0);
    }
}

TEST_F(NewEventTest, PermanentEventTakesThisYearWithNoYearField) {
    fill(3);
    // Day and month only: a year field would find no keys left.
    keys("*Anniversaire\r14\r7\r");
    new_event(console, state);
    EXPECT_EQ(backend.keys_left(), 0u);
    const EventRecord& rec = added();
    EXPECT_EQ(state.table.event_count, 4);
    EXPECT_EQ(std::tie(rec.day, rec.month, rec.year), std::make_tuple(14, 7, 1995));
    EXPECT_EQ(rec.day_number, compute_day_number(14, 7, 1995));
    EXPECT_EQ(rec.weekday, "Ve");
    for (int x = 71; x <= 74; ++x) EXPECT_EQ(attr(x, 24), 31) << "no year field at " << x;
}

TEST_F(NewEventTest, AClockRolledPast2099StoresAnniversariesAndFeastsIn2099) {
    // Years end at 2099, so a system date in 2100 is stored under 2099.
    state.today = {{1, 1, 2100}, 5, 0};
    keys("*Anniv\r14\r7\r");
    new_event(console, state);
    EXPECT_EQ(std::tie(added().day, added().month, added().year), std::make_tuple(14, 7, 2099));
    EXPECT_EQ(added().day_number, compute_day_number(14, 7, 2099));
    keys("paques\r");
    new_event(console, state);
    EventRecord easter;
    // The expected feast is computed by the same date code, so this checks which year is taken,
    // not the calculation.
    set_easter(easter, 2099);
    EXPECT_EQ(std::tie(added().day, added().month, added().year),
              std::tie(easter.day, easter.month, easter.year));
    EXPECT_EQ(added().year, 2099);
    EXPECT_EQ(backend.keys_left(), 0u);
}

TEST_F(NewEventTest, OutOfRangeFieldsAreAskedAgain) {
    // 32 and -1 are refused and 5 is taken, 13 is refused and 6 is taken, 1899 and 2100 are
    // refused and 2099 is taken: 5/6/2099.
    keys("x\r32\r-1\r5\r13\r6\r1899\r2100\r2099\r");
    new_event(console, state);
    EXPECT_EQ(backend.keys_left(), 0u);
    const EventRecord& rec = added();
    EXPECT_EQ(std::tie(rec.day, rec.month, rec.year), std::make_tuple(5, 6, 2099));
}

TEST_F(NewEventTest, EmptyTextOrZeroFieldCancelsSilently) {
    const struct {
        const char* name;
        // Cancelling doesn't cut the dialogue short, so each script answers the later fields too.
        // The literals are split after \x1b because a hex escape takes in the hex digits that
        // follow: "\x1b1" would be a single character.
        const char* script;
    } cases[] = {{"EscInText",
                  "abc\x1b"
                  "1\r1\r1995\r"},
                 {"EmptyText", "\r1\r1\r1995\r"},
                 {"ZeroDay", "x\r0\r1\r1995\r"},
                 {"EscInMonth",
                  "x\r1\r5\x1b"
                  "1995\r"},
                 {"EscInYear", "x\r1\r1\r19\x1b"},
                 {"ZeroDayOfPermanent", "*x\r0\r1\r"}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        state = State{};
        fill(12);
        state.page_top = 5;
        const EventRecord first = state.table[1];
        keys(tc.script);
        new_event(console, state);
        EXPECT_EQ(backend.keys_left(), 0u) << "every field is still asked";
        EXPECT_EQ(state.table.event_count, 12);
        EXPECT_FALSE(state.modified);
        EXPECT_EQ(state.page_top, 5);
        EXPECT_EQ(state.table[1], first);
        EventRecord empty;
        // The slot after the 12 events must still be exactly an empty record, with nothing half
        // written into it.
        empty_record(empty, 13);
        EXPECT_EQ(state.table[13], empty);
        EXPECT_ROW_PART(23, 2, 12, "Quovarines:");
    }
}

TEST_F(NewEventTest, FullTableRefusesWithAMessage) {
    fill(999);
    keys("Dernier\r1\r1\r2000\r");
    new_event(console, state);
    EXPECT_EQ(state.table.event_count, 1000);
    // Cleared so that a refusal that set it again would show.
    state.modified = false;

    EXPECT_EQ(run_to_end([&] { new_event(console, state); }), -2);
    EXPECT_ROW_PART(24, 3, 55, " Fichier complet. Effacez un enregistrement avec F3. ");
    EXPECT_ATTR_RUN(3, 55, 24, 0x4E);
    EXPECT_ROW_PART(25, 3, 55, " Pressez une touche quelconque pour continuer...     ");
    EXPECT_ATTR_RUN(3, 55, 25, 0xCE);

    // The message waits for a key. PgDn comes in two parts, and a part left unread would act as a
    // key of its own later.
    ext(scan::pgdn);
    new_event(console, state);
    EXPECT_EQ(backend.keys_left(), 0u) << "the extended key is read whole";
    EXPECT_EQ(state.table.event_count, 1000);
    EXPECT_FALSE(state.modified);
    EXPECT_ROW_PART(23, 2, 12, "Quovarines:");
}

TEST_F(NewEventTest, QuestionMarkShowsTheCalendarThenAsksTheTextAgain) {
    fill(2);
    // "?" and Enter open the calendar, which reads the year and then Esc; the queue runs dry in
    // the text field that follows.
    keys("?\r1995\r\x1b");
    EXPECT_EQ(run_to_end([&] { new_event(console, state); }), -2);
    EXPECT_NE(row(1).find("    2 Enreg. "), std::string::npos) << "list redrawn" << dump();
    EXPECT_ROW_PART(23, 8, 77,
                    "* 1er car., PAQUES, ASCENSION, PENTECOTE = Quovar. permanent ?=Calend.");
    EXPECT_ROW_PART(24, 3, 6, "   3");
    EXPECT_ROW_PART(24, 8, 63, std::string(56, ' ')) << "the text field is blank again";
    EXPECT_ATTR_RUN(8, 63, 24, 0x4E);
    EXPECT_ROW_PART(25, 2, 12, " Edition   ");
    EXPECT_EQ(console.screen.window(), (Rect{1, 1, 80, 25}));

    // The calendar and a full event in one call: the text asked again is the one stored.
    keys(
        "?\r2000\r\x1b"
        "Fête\r1\r2\r2000\r");
    new_event(console, state);
    EXPECT_EQ(state.table.event_count, 3);
    EXPECT_EQ(added().text, "Fête"_cp);
}

}  // namespace
}  // namespace qv

/*
 * Checks the deletion of an event by its number, from the prompt through the preview and the O/N
 * question to the renumbered table. Each run takes its answers from scripted keys; run() gives -2
 * when delete_event is still waiting for one, and tests that expect it to finish call it directly.
 * Cancelling must leave both the table and its modified flag alone.
 */
#include <string>

#include "screens/editing_commands.h"
#include "screens/event_list.h"
#include "support/events.h"
#include "support/screen_test.h"
#include "text/cp437.h"

namespace qv {
namespace {

// Twelve events in date order, "Evt 1" on 1/3/1995 to "Evt 12" on 12/3/1995.
class DeleteEventTest : public test::ScreenTest {
  protected:
    DeleteEventTest() {
        for (int n = 1; n <= 12; ++n) add(n, "Evt " + std::to_string(n));
    }
    // Appends without sorting, which lets a test put an event out of date order.
    void add(int day, const std::string& text, int month = 3) {
        test::append_event(state.table, test::event(day, month, 1995, text));
    }
    // Typed keys, Enter and Esc included.
    void keys(std::string_view s) {
        for (char ch : s) key(static_cast<std::uint8_t>(ch));
    }
    int run() {
        return run_to_end([&] { delete_event(console, state); });
    }
};

TEST_F(DeleteEventTest, NoEventsShowsNothing) {
    state = State{};
    const std::string before = dump();
    keys("1\r");
    // Called directly because it must return at once; the two keys left over show that it did not
    // prompt.
    delete_event(console, state);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(backend.keys_left(), 2u) << "no key is read";
}

TEST_F(DeleteEventTest, PromptGivesTheRange) {
    keys("7");
    EXPECT_EQ(run(), -2);
    EXPECT_ROW_PART(24, 3, 64, " Effacement de l'enregistrement n°: 7    (de 1 à   12 inclus) ");
    EXPECT_ATTR_RUN(3, 37, 24, 0x4E);
    // In these attributes the high digit is the background: red for the text, cyan under what was
    // typed, magenta for the rest of the field. The low digit, E, is yellow.
    EXPECT_EQ(attr(39, 24), 0x3E) << "typed digit";
    EXPECT_ATTR_RUN(40, 42, 24, 0x5E);
    EXPECT_ATTR_RUN(43, 64, 24, 0x4E);
    EXPECT_ROW_PART(25, 3, 40, "Entrée=Confirmation   Echap=Annulation");
    EXPECT_ATTR_RUN(3, 40, 25, 0x1E);
    EXPECT_TRUE(console.screen.cursor_visible());
}

TEST_F(DeleteEventTest, CancelsAndRefusalsChangeNothing) {
    const std::string cancelled = " Effacement annulé.                              ";
    const struct {
        const char* name;
        const char* script;
        std::string message, press_key;
    } cases[] = {
        {"Esc", "\x1b", cancelled, " Pressez une touche quelconque pour continuer... "},
        {"Zero", "0\r", cancelled, " Pressez une touche quelconque pour continuer... "},
        {"No", "5\rn", cancelled, " Pressez une touche quelconque pour continuer... "},
        {"PastTheEnd", "13\r", " L'enregistrement n°   13 n'existe pas.            ",
         " Pressez une touche quelconque pour continuer...   "},
        {"Negative", "-1\r", " L'enregistrement n°   -1 n'existe pas.            ",
         " Pressez une touche quelconque pour continuer...   "},
    };
    // Each script runs twice: first without a further key, to stop on the message, then with End
    // to dismiss it and let delete_event return. The table is shared by all the cases, so a
    // deletion in one would show in those after it.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        keys(tc.script);
        EXPECT_EQ(run(), -2) << "waits for a key after the message";
        // é and ° take two bytes in UTF-8 but one cell on screen, so the width is measured in code
        // page 437.
        const int len = static_cast<int>(to_cp437(tc.message).size());
        EXPECT_ROW_PART(24, 3, 2 + len, tc.message);
        EXPECT_ATTR_RUN(3, 2 + len, 24, 0x4E);
        const int key_len = static_cast<int>(tc.press_key.size());
        EXPECT_ROW_PART(25, 3, 2 + key_len, tc.press_key);
        // 0xCE is 0x4E with the top bit set, the blink bit of text mode.
        EXPECT_ATTR_RUN(3, 2 + key_len, 25, 0xCE);

        keys(tc.script);
        // An extended key also counts as "any key".
        ext(scan::end);
        delete_event(console, state);
        EXPECT_EQ(backend.keys_left(), 0u);
        EXPECT_ROW_PART(23, 2, 12, "Quovarines:");
        EXPECT_EQ(state.table.event_count, 12);
        EXPECT_EQ(state.table[5].text, "Evt 5");
        EXPECT_FALSE(state.modified);
    }
}

TEST_F(DeleteEventTest, PreviewShowsTheEventAsAListRow) {
    keys("5\r");
    ext(scan::end);  // answers nothing
    ext(scan::pgdn);
    // Still waiting at the question: neither End nor PgDn confirms or cancels.
    EXPECT_EQ(run(), -2);
    EXPECT_ROW_PART(23, 3, 77, to_utf8(format_event_row(state.table[5], state.table[5].weekday)));
    EXPECT_ATTR_RUN(3, 77, 23, 0x4E);
    EXPECT_ROW_PART(24, 3, 43, " Effacer l'enregistrement n°    5 O/N ?  ");
    EXPECT_ATTR_RUN(3, 43, 24, 0x4E);
    EXPECT_FALSE(console.screen.cursor_visible());
    EXPECT_EQ(state.table.event_count, 12);
}

TEST_F(DeleteEventTest, DeletingRenumbersTheRest) {
    add(15, "Added unsorted", 2);  // 13th event, dated before the others
    // 5 is the position before sorting, so Evt 5 goes. Had the February event been sorted to the
    // front first, position 5 would have held Evt 4.
    keys("5\ro");
    delete_event(console, state);
    EXPECT_EQ(state.table.event_count, 12);
    EXPECT_TRUE(state.modified);
    const char* expected[] = {"Added unsorted", "Evt 1", "Evt 2", "Evt 3",  "Evt 4",  "Evt 6",
                              "Evt 7",          "Evt 8", "Evt 9", "Evt 10", "Evt 11", "Evt 12"};
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(state.table[n].text, expected[n - 1]) << n;
        // The stored slot must follow the record's new position after sorting and closing the gap.
        EXPECT_EQ(state.table[n].slot, n);
    }
    EventRecord empty;
    empty_record(empty, 13);
    // The place freed at the end is reset to an empty record and not left as a copy of the last
    // event.
    EXPECT_EQ(state.table[13], empty);
    EXPECT_ROW_PART(23, 2, 12, "Quovarines:");
}

TEST_F(DeleteEventTest, DeletingTheOnlyEventEmptiesTheTable) {
    state = State{};
    add(1, "Seul");
    // A capital O confirms as well as the small one.
    keys("1\rO");
    delete_event(console, state);
    EXPECT_EQ(state.table.event_count, 0);
    EXPECT_TRUE(state.modified);
    EventRecord empty;
    empty_record(empty, 1);
    EXPECT_EQ(state.table[1], empty);
}

TEST_F(DeleteEventTest, F3RedrawsTheList) {
    CommandTable table;
    add_editing_commands(table);
    keys("12\rO");
    (*table.for_scan(scan::f3))(console, state);
    // Goes through the F3 entry, which must redraw the list as well: the count in the top line
    // falls to 11, and Evt 11 is still on screen row 12.
    EXPECT_NE(row(1).find("   11 Enreg. "), std::string::npos) << dump();
    EXPECT_ROW_PART(12, 3, 13, "  11│Evt 11");
}

}  // namespace
}  // namespace qv

// A window smaller than 80x25: behind the notice no key acts on the hidden
// screen but Ctrl-C, stop signals still end the program in order, and growing
// the window shows the screen as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "e2e/journey_steps.h"
#include "support/events.h"

namespace qv::e2e {
namespace {

// Runs the program in a pseudo-terminal, shrinks the window below 80x25 and checks what still gets
// through while the notice is up. Each test first waits for a known screen, then calls shrink,
// which returns true only once the whole notice is there, and only then sends keys or a signal or
// lets time pass. The outcome is read from the screen after growing back, from the exit code or
// from the files in the temporary folder.
constexpr const char* kNotice = "Agrandissez la fenêtre à 80×25 au moins";
// The line break is part of the match, so the place where the notice wraps is checked too.
constexpr const char* kKeysIgnored =
    "Touches ignorées d'ici là, sauf Ctrl-C\nqui quitte sans enregistrer.";

RunOptions frozen_clock(const TempFolder& folder) {
    // A clock that does not move, so that the screen before and after compare whole.
    return {.args = {"N"},
            .folder = folder.path(),
            .fake_time = "2026-12-22 10:00:00",
            .extra_env = {{"FAKETIME", "2026-12-22 10:00:00"}}};
}

// resize takes rows first, while the notice gives columns first: (20, 60) is shown as 60×20.
// Waiting for all three texts shows that the program has handled the new size; keys sent earlier
// could still reach the normal screen.
bool shrink(PtyTerminal& t) {
    t.resize(20, 60);
    return t.wait_for_text(kNotice) && t.wait_for_text("(elle fait 60×20)\n") &&
           t.wait_for_text(kKeysIgnored);
}

TEST(SmallWindow, KeysTypedBehindTheNoticeChangeNothing) {
    struct Case {
        const char* name;
        bool with_pair;
        // Read only when with_pair is false; with a pair the list itself is awaited.
        const char* shown;  // the question on screen before the window shrinks
        std::function<void(PtyTerminal&)> type;
    };
    const Case cases[] = {
        {"F10 answered O on the list", true, "",
         [](PtyTerminal& t) {
             t.press(Key::f10);
             t.send("OO");
             t.press(Key::f3);
             t.send("1");
             t.press(Key::enter);
             // Esc on the list ends the program, as the end of this test relies on, so a key that
             // got through would show up in the wait_exit check below.
             t.press(Key::esc);
         }},
        {"the first-run question answered", false, "En créer un nouveau  O/N ?",
         [](PtyTerminal& t) { t.send("oOnN"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.with_pair) test::write_pair(folder.path(), {test::event(24, 12, 2026, "Noël")});
        // Read before the program starts, so the final comparison is with the bytes write_pair
        // made.
        const std::string data = read_file(folder.file("quovarin.don"));
        const std::string index = read_file(folder.file("quovarin.idx"));
        PtyTerminal t(frozen_clock(folder));
        ASSERT_TRUE(c.with_pair ? wait_for_list(t, 1) : t.wait_for_text(c.shown))
            << t.screen_text();
        const std::string before = t.screen_text();
        // The screen text carries no colours, so one cell's attribute is compared as well.
        const std::uint8_t row_attr = t.attr_at(3, 2);

        ASSERT_TRUE(shrink(t)) << t.screen_text();
        c.type(t);
        // The wait also gives the program time to read the keys before the window grows again.
        EXPECT_FALSE(t.wait_exit(300)) << "the program must not have ended";
        t.resize(25, 80);
        EXPECT_TRUE(t.wait_for([&] { return t.screen_text() == before; })) << "expected\n"
                                                                           << before << "shown\n"
                                                                           << t.screen_text();
        EXPECT_EQ(t.attr_at(3, 2), row_attr);

        if (c.with_pair) {
            // Leaving with Esc saves, so identical files mean the table in memory had not changed
            // either.
            t.press(Key::esc);
            ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
            EXPECT_EQ(read_file(folder.file("quovarin.don")), data);
            EXPECT_EQ(read_file(folder.file("quovarin.idx")), index);
        } else {
            // At the first-run question there is nothing to save: Ctrl-C leaves with 255 and the
            // folder stays empty.
            t.send("\x03");
            ASSERT_EQ(t.wait_exit(), 255);
        }
        EXPECT_EQ(folder.names().size(), c.with_pair ? 2u : 0u) << "no file made or left";
    }
}

TEST(SmallWindow, CtrlCStillLeavesAtOnceWithoutSaving) {
    TempFolder folder;
    test::write_pair(folder.path(), {});
    const std::string data = read_file(folder.file("quovarin.don"));
    PtyTerminal t(frozen_clock(folder));
    ASSERT_TRUE(wait_for_list(t, 0)) << t.screen_text();
    type_event(t, "Réunion", "5", "1", "2027");
    ASSERT_TRUE(wait_for_list(t, 1)) << t.screen_text();
    ASSERT_TRUE(shrink(t)) << t.screen_text();
    t.send("\x03");
    ASSERT_EQ(t.wait_exit(), 255) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    // The typed event was only in memory, so the file must still equal the empty table read at the
    // start.
    EXPECT_EQ(read_file(folder.file("quovarin.don")), data);
}

TEST(SmallWindow, TheClockRunsOnBehindTheNotice) {
    TempFolder folder;
    test::write_pair(folder.path(), {});
    // No FAKETIME entry here, unlike frozen_clock: the clock starts at this time and moves on.
    PtyTerminal t({.args = {"N"}, .folder = folder.path(), .fake_time = "2026-12-22 10:00:00"});
    ASSERT_TRUE(wait_for_list(t, 0)) << t.screen_text();
    const std::string time_before = t.row_text(1);
    ASSERT_TRUE(shrink(t)) << t.screen_text();
    // Longer than one second, so a clock that kept running shows another time in row 1.
    EXPECT_FALSE(t.wait_exit(1500));
    t.resize(25, 80);
    ASSERT_TRUE(wait_for_list(t, 0)) << t.screen_text();
    EXPECT_NE(t.row_text(1), time_before) << "the clock has gone on";
}

TEST(SmallWindow, AStopSignalStillSavesWhatWasTyped) {
    TempFolder folder;
    test::write_pair(folder.path(), {});
    PtyTerminal t(frozen_clock(folder));
    ASSERT_TRUE(wait_for_list(t, 0)) << t.screen_text();
    type_event(t, "Réunion", "5", "1", "2027");
    ASSERT_TRUE(wait_for_list(t, 1)) << t.screen_text();
    ASSERT_TRUE(shrink(t)) << t.screen_text();
    // No shell stands between, so t.pid() is the program itself. The exit code 0 tells this
    // orderly end from the 255 of Ctrl-C.
    kill(t.pid(), SIGTERM);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_EQ(first_text_on_disk(folder), "R\x82union");
}

}  // namespace
}  // namespace qv::e2e

/*
 * Tests the idle wait between keys on a simulated clock. wait_key keeps the date and time on row 1
 * current and returns with the key still queued, so the caller reads it afterwards. After
 * saver_seconds without a key it runs the screen saver, throws away the key that ends it, redraws
 * the given screen and goes on waiting.
 */
#include "screens/key_wait.h"

#include "screens/menu_lines.h"
#include "support/screen_test.h"

namespace qv {
namespace {

class KeyWaitTest : public test::ScreenTest {
  protected:
    KeyWaitTest() {
        backend.~HeadlessBackend();
        // Rebuilds the backend in place so that its clock starts on Tuesday 5/3/2024 at 09:05:07.
        new (&backend) HeadlessBackend({2024, 3, 5, 2, 9, 5, 7, 0});
        state.settings.saver_seconds = 60;
    }
    // Runs the list screen's wait once and reads the key that ended it.
    std::uint8_t wait_and_read(std::string_view screen = kMainScreen) {
        // The saver delay counts from here, so each call starts a full 60 seconds.
        state.idle_since = console.clock_ticks();
        wait_key(console, state, screen);
        return console.read_key().code;
    }
};

TEST_F(KeyWaitTest, KeyAlreadyWaitingReturnsAtOnceDrawingNothing) {
    key('x');
    EXPECT_EQ(wait_and_read(), 'x');
    EXPECT_ROW(1, std::string(80, ' '));
    EXPECT_EQ(backend.elapsed_ms(), 0);
}

TEST_F(KeyWaitTest, ClockUsesTwoDigitFields) {
    backend.push_key_after({'x', 0}, 1.5);
    EXPECT_EQ(wait_and_read(), 'x');
    EXPECT_ROW_PART(1, 40, 51, " 05/03/2024 ");
    EXPECT_ROW_PART(1, 53, 62, " 09:05:08 ");
    EXPECT_ATTR_RUN(40, 51, 1, 0x1E);
    EXPECT_ATTR_RUN(53, 62, 1, 0x1E);
    EXPECT_EQ(state.today.date.day, 5);
    EXPECT_EQ(state.today.weekday, 2);
}

TEST_F(KeyWaitTest, WaitingWakesOnlyForTheClock) {
    state.settings.saver_seconds = 0;
    backend.push_key_after({'x', 0}, 30);
    const int before = backend.presents();
    EXPECT_EQ(wait_and_read(), 'x');
    // 30 seconds allow about 30 wakes; the saver is off so that its drawing does not count.
    EXPECT_LE(backend.presents() - before, 33) << "about one wake a second";
}

TEST_F(KeyWaitTest, SaverStartsAfterTheDelayAndEatsItsKey) {
    draw_main_menu_lines(console, state);
    backend.push_key_after({'q', 0}, 59);       // ends the first wait before the saver
    // Each delay runs from the key before: the second wait starts at 59 s, the saver opens 60 s
    // into it, and this key comes 10 s later.
    backend.push_key_after({0, scan::f1}, 70);  // ends the saver: thrown away
    backend.push_key_after({'z', 0}, 5);
    EXPECT_EQ(wait_and_read(), 'q');
    EXPECT_ROW_PART(2, 1, 80, std::string(80, ' '));

    EXPECT_EQ(wait_and_read(), 'z');
    EXPECT_NE(row(1).find("Enreg."), std::string::npos) << dump();
    EXPECT_ROW_PART(23, 2, 12, "Quovarines:");
}

TEST_F(KeyWaitTest, SaverShowsItsBlockAndRebuildsDelayScreen) {
    backend.push_key_after({'k', 0}, 62);
    state.idle_since = console.clock_ticks();
    bool saw_block = false;
    // Stop inside the saver to look at its block.
    backend.time_limit_ms = 61500;
    try {
        wait_key(console, state, kDelayScreen);
    } catch (const ScriptExhausted&) {
        saw_block = true;
    }
    ASSERT_TRUE(saw_block);
    int block_row = 0;
    for (int y = 1; y <= 25; ++y)
        if (row(y).find("Quovarines Mardi     5/ 3/2024   9: 6: 8") != std::string::npos)
            block_row = y;
    ASSERT_NE(block_row, 0) << dump() << backend.elapsed_ms();
    EXPECT_NE(row(block_row + 1).find("    Pressez une touche quelconque ..."), std::string::npos);
    EXPECT_NE(row(block_row - 1).find("            Agenda perpétuel "), std::string::npos);

    // idle_since is left alone, so the next wait is already past its 60 seconds; k ends the saver
    // and z remains to be read.
    backend.time_limit_ms = 3600 * 1000;
    backend.push_key_after({'z', 0}, 1);
    wait_key(console, state, kDelayScreen);  // the saver again, ended by the key
    EXPECT_EQ(console.read_key().code, 'z') << "the key that ends the saver is discarded";
    EXPECT_ROW_PART(23, 2, 28, "F8=Retour au menu principal");
}

TEST_F(KeyWaitTest, NoSaverWhenDelayIsZero) {
    state.settings.saver_seconds = 0;
    // Had the saver started, it would have eaten x.
    backend.push_key_after({'x', 0}, 4000);
    EXPECT_EQ(wait_and_read(), 'x');
}

}  // namespace
}  // namespace qv

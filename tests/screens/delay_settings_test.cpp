/*
 * Plays function keys into the screen that edits three settings and checks the stored values, the
 * modified flag and the figures shown in row 24. F1 and F2 step the first setting up and down, F3
 * and F4 the second, F5 and F6 the third. Only F8 leaves, so a script without it ends with the
 * screen still waiting, which run_to_end reports as -2.
 */
#include <string>
#include <vector>

#include "screens/editing_commands.h"
#include "support/screen_test.h"

namespace qv {
namespace {

class DelaySettingsTest : public test::ScreenTest {
  protected:
    DelaySettingsTest() {
        state.critical_mode = true;
        // The script ends long before the saver could start.
        backend.time_limit_ms = 10'000;
    }
    void press(const std::vector<std::uint8_t>& scan_codes) {
        for (std::uint8_t s : scan_codes) ext(s);
    }
};

TEST_F(DelaySettingsTest, KeysStepAndWrapEachSetting) {
    using namespace scan;
    // The first two settings run from 0 to 99 and wrap at both ends. The third is in seconds,
    // moves by 60 from 0 to 1800, and is shown in whole minutes, with 0 as "∞". From 90 a step up
    // gives 150, shown as 2.
    const struct {
        const char* name;
        Settings before;
        std::vector<std::uint8_t> keys;
        Settings after;
        const char *ahead, *overdue, *saver;  // as shown at columns 10, 38 and 73
    } cases[] = {
        {"AheadUp", {15, 7, 300}, {f1, f1}, {17, 7, 300}, "17", " 7", " 5"},
        {"AheadWrapsUp", {99, 7, 300}, {f1}, {0, 7, 300}, " 0", " 7", " 5"},
        {"AheadWrapsDown", {0, 7, 300}, {f2}, {99, 7, 300}, "99", " 7", " 5"},
        {"OverdueWrapsUp", {15, 99, 300}, {f3}, {15, 0, 300}, "15", " 0", " 5"},
        {"OverdueWrapsDown", {15, 0, 300}, {f4}, {15, 99, 300}, "15", "99", " 5"},
        {"SaverWrapsUpToNever", {15, 7, 1800}, {f5}, {15, 7, 0}, "15", " 7", " ∞"},
        {"SaverWrapsDownFromNever", {15, 7, 0}, {f6}, {15, 7, 1800}, "15", " 7", "30"},
        {"SaverDownToOneMinute", {15, 7, 300}, {f6, f6, f6, f6}, {15, 7, 60}, "15", " 7", " 1"},
        {"SaverDownToNever", {15, 7, 300}, {f6, f6, f6, f6, f6}, {15, 7, 0}, "15", " 7", " ∞"},
        {"SaverOffTheMinute", {15, 7, 90}, {f5}, {15, 7, 150}, "15", " 7", " 2"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        state.settings = tc.before;
        // Cleared in each round, so that the flag checked below comes from this round's keys.
        state.modified = false;
        press(tc.keys);
        EXPECT_EQ(run_to_end([&] { edit_delays(console, state); }), -2);
        EXPECT_EQ(state.settings, tc.after);
        EXPECT_TRUE(state.modified);
        EXPECT_ROW_PART(24, 10, 11, tc.ahead);
        EXPECT_ROW_PART(24, 38, 39, tc.overdue);
        EXPECT_ROW_PART(24, 73, 74, tc.saver);
        EXPECT_ATTR_RUN(10, 11, 24, 0x5F);
        EXPECT_ATTR_RUN(38, 39, 24, 0x4F);
        EXPECT_ATTR_RUN(73, 74, 24, 0x3F);
    }
}

TEST_F(DelaySettingsTest, OtherKeysChangeNothingButMendOutOfRangeValues) {
    state.settings = {15, 7, 300};
    key('x');
    key(kEsc);
    press({scan::f7, scan::pgdn});
    EXPECT_EQ(run_to_end([&] { edit_delays(console, state); }), -2);
    EXPECT_EQ(state.settings, (Settings{15, 7, 300}));
    EXPECT_FALSE(state.modified);
    EXPECT_ROW_PART(23, 2, 28, "F8=Retour au menu principal") << "Esc does not leave";

    // None of the stepping keys is pressed, so the change comes from the range rule alone: a value
    // above its maximum becomes 0 and one below 0 becomes the maximum, just as in a wrap.
    state.settings = {150, -3, 5000};  // as a damaged index file may hold them
    key('x');
    EXPECT_EQ(run_to_end([&] { edit_delays(console, state); }), -2);
    EXPECT_EQ(state.settings, (Settings{0, 99, 0}));
}

TEST_F(DelaySettingsTest, F8LeavesWithTheMainLines) {
    state.settings = {15, 7, 300};
    // Called directly because F8 makes it return.
    press({scan::f8});
    edit_delays(console, state);
    EXPECT_FALSE(state.modified);
    EXPECT_ROW_PART(23, 2, 12, "Quovarines:");

    state.modified = true;
    press({scan::f8});
    edit_delays(console, state);
    EXPECT_TRUE(state.modified) << "F8 alone keeps the flag as it was";
}

TEST_F(DelaySettingsTest, F6OnlyInCriticalMode) {
    CommandTable table;
    add_editing_commands(table);
    const Command& f6 = *table.for_scan(scan::f6);

    state.critical_mode = false;
    const std::string before = dump();
    // These two keys serve both calls. Outside critical mode they must stay unread; in critical
    // mode F1 raises the first setting by one day, to 16, and F8 leaves.
    press({scan::f1, scan::f8});
    f6(console, state);
    EXPECT_EQ(dump(), before) << "not even a redraw";
    EXPECT_EQ(backend.keys_left(), 2u);

    state.critical_mode = true;
    f6(console, state);
    EXPECT_EQ(state.settings.days_ahead, 16);
    EXPECT_NE(row(1).find("Enreg."), std::string::npos) << "list redrawn" << dump();
    EXPECT_ROW_PART(25, 43, 58, "Préven. 16 jours");
}

}  // namespace
}  // namespace qv

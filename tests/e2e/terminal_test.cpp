// The terminal backend on the terminal types users have, through a stand-in
// program that shows every kind of cell the diary uses and logs its keys.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>

#include "e2e/pty_terminal.h"

namespace qv::e2e {
namespace {

// Drives a small probe program in a pseudo-terminal and checks what it draws, which keys it reads
// and how it leaves the screen. The probe shows glyphs in row 1, coloured cells in row 2 and a
// code for each key from row 4 down, so a test sends bytes and waits until the log equals the
// string it expects. Each test waits for shows_probe before it sends anything. The later tests
// end, crash, resize or suspend the probe and look at the screen that results.
const char* const kGlyphRow = "Problème ═║╔ ♦↑↓ ·│ é";

RunOptions probe(const TempFolder& folder, const std::string& term, const std::string& lang = "C") {
    return {.binary = QV_PROBE, .folder = folder.path(), .term = term, .lang = lang};
}

bool shows_probe(PtyTerminal& t) {
    return t.wait_for_text("touches :");
}

// The stat line reads "pid (name) state ...", and the name may itself hold spaces or brackets, so
// the last ')' is the one that closes it: in "12 (a) b) T 1" the state is two characters after the
// second. If the file cannot be read, the line is empty and the answer is false.
bool stopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto end_of_name = line.rfind(')');
    return end_of_name != std::string::npos && line.compare(end_of_name + 2, 1, "T") == 0;
}

// The keys the probe has logged, one a row from row 4.
std::string logged_keys(const PtyTerminal& t) {
    std::string keys;
    // These 22 rows are enough for the longest log here, 18 keys. Joining them in order gives the
    // keys as they were typed.
    for (int y = 4; y <= 25; ++y) keys += t.row_text(y);
    return keys;
}

// The folder is a member, so it is made before the test body runs and outlives the terminal
// declared there.
class EveryTerminal : public ::testing::TestWithParam<const char*> {
  protected:
    TempFolder folder;
};

TEST_P(EveryTerminal, GlyphsColoursAndKeys) {
    const std::string term = GetParam();
    PtyTerminal t(probe(folder, term));
    ASSERT_TRUE(shows_probe(t)) << t.screen_text();
    EXPECT_EQ(t.row_text(1), kGlyphRow) << "LANG=C still shows every glyph";

    // Cells of row 2 in the attributes of the critical rows, labels, notices,
    // status rows and plain text, every third column, with the styles a
    // terminal without colour shows them in: the overdue, today's and coming
    // rows each in its own.
    struct Shown {
        int attr;
        bool bold, reverse, underline;
    };
    const Shown cells[] = {
        {64, true, true, false},  {112, false, true, false}, {80, false, false, true},
        {78, true, true, false},  {206, true, true, false},  {31, true, false, false},
        {14, true, false, false}, {7, false, false, false},
    };
    // These two types have no colour, so their cells are judged by bold, reverse and underline; on
    // the others the attribute itself must match and underline must stay off.
    const bool colour = term != "vt220" && term != "vt100";
    for (int i = 0; i < 8; ++i) {
        // Index 0 is column 1, index 2 is column 7 and index 7 is column 22. At column 7 a colour
        // terminal must show attribute 80, and a vt100 an underline without bold or reverse.
        const int x = 1 + 3 * i;
        const Shown& c = cells[i];
        if (colour) {
            EXPECT_EQ(t.attr_at(x, 2), c.attr) << term << " column " << x;
            EXPECT_FALSE(t.underline_at(x, 2)) << term << " column " << x;
        } else {
            EXPECT_EQ(t.bold_at(x, 2), c.bold) << term << " attribute " << c.attr;
            EXPECT_EQ(t.reverse_at(x, 2), c.reverse) << term << " attribute " << c.attr;
            EXPECT_EQ(t.underline_at(x, 2), c.underline) << term << " attribute " << c.attr;
        }
    }
    if (colour) {
        EXPECT_EQ(t.attr_at(1, 1), 30);
        EXPECT_EQ(t.attr_at(80, 25), 30) << term << ": a blank of the list's colours";
    }
    // Attribute 30 is 0x1E, foreground 14. With eight colours, numbers above 7 can only be reached
    // by adding bold, so bold is expected there and on terminals without colour. The other types
    // show the bright colour directly, and bold must be off.
    const bool eight_colours = term == "xterm" || term == "linux";
    EXPECT_EQ(t.bold_at(1, 1), eight_colours || !colour) << "bright yellow through bold";

    // Built up along with what is really sent: a key that the terminal type lacks adds neither
    // bytes nor an entry. Keys without a character are logged as 0 and a second code, the others
    // as a single code.
    std::string expected;
    const std::pair<Key, const char*> keys[] = {
        {Key::f1, "[0 59]"},     {Key::f2, "[0 60]"},   {Key::f5, "[0 63]"},
        {Key::f10, "[0 68]"},    {Key::home, "[0 71]"}, {Key::up, "[0 72]"},
        {Key::pgup, "[0 73]"},   {Key::left, "[0 75]"}, {Key::right, "[0 77]"},
        {Key::end, "[0 79]"},    {Key::down, "[0 80]"}, {Key::pgdn, "[0 81]"},
        {Key::ins, "[0 82]"},    {Key::del, "[0 83]"},  {Key::enter, "[13]"},
        {Key::backspace, "[8]"},
    };
    for (const auto& [key, shown] : keys) {
        const std::string sequence = key_sequence(term, key);
        if (sequence.empty()) continue;  // not in this terminal's entry
        t.send(sequence);
        expected += shown;
    }
    // Two bytes in UTF-8, but they must arrive as one key: 130 is 0x82, é in code page 437. This
    // holds even with LANG=C.
    t.send("é");
    expected += "[130]";
    // The whole log is compared, so a lost, doubled or split key fails the test.
    EXPECT_TRUE(t.wait_for([&] { return logged_keys(t) == expected; }))
        << "expected " << expected << "\n"
        << t.screen_text();

    t.send("q");
    ASSERT_EQ(t.wait_exit(), 0);
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_TRUE(t.cursor_visible());
    // By now the alternate screen is gone, so this farewell, accent included, stands on the normal
    // screen.
    EXPECT_NE(t.screen_text().find("Fin é"), std::string::npos) << t.screen_text();
}

// The names go through a function because gtest accepts only letters, digits and underscores in
// them, and a type such as xterm-256color has a hyphen.
INSTANTIATE_TEST_SUITE_P(Terminals, EveryTerminal, ::testing::ValuesIn(kTerminalTypes),
                         [](const auto& instance) { return terminal_test_name(instance.param); });

// Several sequences stand for one key: F1 comes as \033[11~, \033OP and \033[[A, all logged as [0
// 59]. They are sent without a pause, so the reader must also find where each one ends: \033[11~
// may not be cut short as \033[1~, which is Home.
TEST(TerminalKeys, SequencesBeyondTheTerminfoEntryAreAccepted) {
    TempFolder folder;
    PtyTerminal t(probe(folder, "xterm-256color"));
    ASSERT_TRUE(shows_probe(t));
    const std::pair<const char*, const char*> keys[] = {
        {"\033[11~", "[0 59]"}, {"\033[12~", "[0 60]"}, {"\033[13~", "[0 61]"},
        {"\033[14~", "[0 62]"}, {"\033OP", "[0 59]"},   {"\033OS", "[0 62]"},
        {"\033[[A", "[0 59]"},  {"\033[[E", "[0 63]"},  {"\033[1~", "[0 71]"},
        {"\033[7~", "[0 71]"},  {"\033[H", "[0 71]"},   {"\033OH", "[0 71]"},
        {"\033[4~", "[0 79]"},  {"\033[8~", "[0 79]"},  {"\033[F", "[0 79]"},
        {"\033OF", "[0 79]"},   {"\n", "[13]"},         {"\b", "[8]"},
    };
    std::string expected;
    for (const auto& [sequence, shown] : keys) {
        t.send(sequence);
        expected += shown;
    }
    EXPECT_TRUE(t.wait_for([&] { return logged_keys(t) == expected; }))
        << "expected " << expected << "\n"
        << t.screen_text();
}

// Escape is also the first byte of the function key sequences, so the reader has to wait a moment
// before it can take the byte for a key of its own. That delay is what is measured here.
TEST(TerminalKeys, LoneEscapeArrivesWithin50Milliseconds) {
    TempFolder folder;
    PtyTerminal t(probe(folder, "xterm-256color"));
    ASSERT_TRUE(shows_probe(t));
    std::string expected;
    for (int i = 0; i < 3; ++i) {
        expected += "[27]";
        const auto start = std::chrono::steady_clock::now();
        t.send("\033");
        // The limit is far above 50 milliseconds, so a slow answer is reported by the time check
        // below rather than as a missing key. Waiting for the log also keeps two Escapes from
        // arriving together.
        ASSERT_TRUE(t.wait_for([&] { return logged_keys(t) == expected; }, 1000));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(50));
    }
}

TEST(TerminalKeys, LoneEscapeWaitsForEscdelayWhenSet) {
    TempFolder folder;
    RunOptions options = probe(folder, "xterm-256color");
    // Set before the terminal is created, since the program gets its environment when it starts.
    options.extra_env = {{"ESCDELAY", "400"}};
    PtyTerminal t(options);
    ASSERT_TRUE(shows_probe(t));
    const auto start = std::chrono::steady_clock::now();
    t.send("\033");
    ASSERT_TRUE(t.wait_for([&] { return logged_keys(t) == "[27]"; }, 2000)) << t.screen_text();
    // The bound leaves 50 milliseconds of tolerance under the 400 asked for.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));
}

TEST(TerminalLeaving, CtrlCEndsWith255AndACaretC) {
    TempFolder folder;
    PtyTerminal t(probe(folder, "xterm-256color"));
    ASSERT_TRUE(shows_probe(t));
    t.send("\x03");
    ASSERT_EQ(t.wait_exit(), 255);
    EXPECT_FALSE(t.alternate_screen());
    // Row 1 of the normal screen: nothing else was printed before the ^C.
    EXPECT_EQ(t.row_text(1), "^C") << t.screen_text();
}

TEST(TerminalLeaving, TermAndHangupSignalsLetTheProgramEndInOrder) {
    for (int signal : {SIGTERM, SIGHUP}) {
        TempFolder folder;
        PtyTerminal t(probe(folder, "xterm-256color"));
        ASSERT_TRUE(shows_probe(t));
        kill(t.pid(), signal);
        // wait_exit gives a negative number when a signal killed the program, as in the crash test
        // below, so 0 means the signal was caught and the program ended by itself.
        ASSERT_EQ(t.wait_exit(), 0) << signal;
        EXPECT_FALSE(t.alternate_screen());
        EXPECT_EQ(t.row_text(1), "Arrêt demandé") << t.screen_text();
    }
}

TEST(TerminalLeaving, CrashRestoresTheTerminal) {
    TempFolder folder;
    PtyTerminal t(probe(folder, "xterm-256color"));
    ASSERT_TRUE(shows_probe(t));
    t.send("a");
    // The key "a" makes the probe abort. The process must still die of SIGABRT, so that its parent
    // sees a crash, but only after the terminal has been restored.
    ASSERT_EQ(t.wait_exit(), -SIGABRT);
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_TRUE(t.cursor_visible());
}

TEST(TerminalSize, TooSmallShowsANoticeThenRedrawsWhole) {
    TempFolder folder;
    PtyTerminal t(probe(folder, "xterm-256color"));
    ASSERT_TRUE(shows_probe(t));
    t.resize(20, 60);
    EXPECT_TRUE(t.wait_for_text("Agrandissez la fenêtre à 80×25 au moins")) << t.screen_text();
    t.resize(25, 80);
    EXPECT_TRUE(t.wait_for([&] {
        // The first row, a coloured cell and the last corner together show that the redraw covered
        // the whole screen.
        return t.row_text(1) == kGlyphRow && t.attr_at(1, 2) == 64 && t.attr_at(80, 25) == 30;
    })) << t.screen_text();
}

TEST(TerminalSuspend, StopAndContinueLeaveAndRedrawTheFullScreen) {
    TempFolder folder;
    PtyTerminal t(probe(folder, "xterm-256color"));
    ASSERT_TRUE(shows_probe(t));
    // The driver's child leads its own session, so the kernel discards the
    // stop itself (orphaned group): the program must leave full screen and
    // come straight back, redrawn, still reading keys.
    kill(t.pid(), SIGTSTP);
    kill(t.pid(), SIGCONT);
    EXPECT_TRUE(t.wait_for([&] {
        return t.alternate_screen() && t.row_text(1) == kGlyphRow && t.attr_at(80, 25) == 30;
    })) << t.screen_text();
    // SIGSTOP cannot be caught, so here the process really stops, without a chance to leave full
    // screen. The stop is confirmed before SIGCONT is sent.
    kill(t.pid(), SIGSTOP);
    EXPECT_TRUE(t.wait_for([&] { return stopped(t.pid()); }));
    kill(t.pid(), SIGCONT);
    t.send("x");
    EXPECT_TRUE(t.wait_for([&] { return logged_keys(t) == "[120]"; })) << "keys still read";
}

}  // namespace
}  // namespace qv::e2e

// Signals from outside while the diary runs in a terminal: each ending signal
// saves what was typed and gives the terminal back as it was; Ctrl-Z and fg
// suspend and resume it under a shell with job control.
#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/journey_steps.h"
#include "support/events.h"

namespace qv::e2e {
namespace {

TEST(EndingSignals, EachSavesTheTableAndRestoresTheTerminal) {
    const std::pair<int, const char*> signals[] = {
        {SIGQUIT, "SIGQUIT"}, {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"},
        {SIGPIPE, "SIGPIPE"}, {SIGXCPU, "SIGXCPU"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},
        {SIGSYS, "SIGSYS"},   {SIGTRAP, "SIGTRAP"},
    };
    for (const auto& [signal, name] : signals) {
        SCOPED_TRACE(name);
        TempFolder folder, modes;
        test::write_pair(folder.path(), {});
        // The terminal's modes are read by the shell around the program.
        const std::string script = "stty -g >'" + modes.file("before") +
                                   "'; '" QV_BINARY "' N; echo $? >'" + modes.file("status") +
                                   "'; stty -g >'" + modes.file("after") + "'";
        PtyTerminal t({.binary = "/bin/sh", .args = {"-c", script}, .folder = folder.path()});
        ASSERT_TRUE(wait_for_list(t, 0)) << t.screen_text();
        type_event(t, "Réunion", "5", "1", "2027");
        ASSERT_TRUE(wait_for_list(t, 1)) << t.screen_text();
        const auto program = child_of(t.pid());
        ASSERT_TRUE(program);
        kill(*program, signal);
        ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();

        EXPECT_EQ(read_file(modes.file("status")), "0\n");
        EXPECT_EQ(read_file(modes.file("after")), read_file(modes.file("before")));
        EXPECT_FALSE(t.alternate_screen());
        EXPECT_TRUE(t.cursor_visible());
        EXPECT_EQ(first_text_on_disk(folder), "R\x82union");
        EXPECT_EQ(read_file(folder.file("quovarin.idx")).substr(0, 2), std::string("\x01\x00", 2));
    }
}

TEST(Suspend, CtrlZStopsTheProgramAndFgBringsItBackRedrawn) {
    TempFolder folder;
    test::write_pair(folder.path(), {test::event(5, 1, 2027, "Réunion")});
    PtyTerminal t({.binary = "/bin/bash",
                   .args = {"--norc", "--noprofile", "-i"},
                   .folder = folder.path(),
                   // A clock that does not move: the screen after fg compares whole.
                   .fake_time = "2026-12-22 10:00:00",
                   .extra_env = {{"PS1", "prompt$ "}, {"FAKETIME", "2026-12-22 10:00:00"}}});
    ASSERT_TRUE(t.wait_for_text("prompt$")) << t.screen_text();
    t.send("'" QV_BINARY "' N\r");
    ASSERT_TRUE(wait_for_list(t, 1)) << t.screen_text();
    const std::string list = t.screen_text();

    t.send("\x1a");
    ASSERT_TRUE(t.wait_for([&] {
        return !t.alternate_screen() && t.screen_text().find("Stopped") != std::string::npos;
    })) << t.screen_text();
    EXPECT_TRUE(t.cursor_visible());

    t.send("fg\r");
    ASSERT_TRUE(t.wait_for([&] { return t.alternate_screen() && t.screen_text() == list; }))
        << "expected\n"
        << list << "shown\n"
        << t.screen_text();
    // Keys are read again: a second event, then Esc saves both.
    type_event(t, "Fête", "6", "1", "2027");
    ASSERT_TRUE(wait_for_list(t, 2)) << t.screen_text();
    t.press(Key::esc);
    ASSERT_TRUE(t.wait_for([&] { return !t.alternate_screen(); })) << t.screen_text();
    t.send("echo status=$?\r");
    EXPECT_TRUE(t.wait_for_text("status=0")) << t.screen_text();
    t.send("exit\r");
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_EQ(read_file(folder.file("quovarin.idx")).substr(0, 2), std::string("\x02\x00", 2));
}

}  // namespace
}  // namespace qv::e2e

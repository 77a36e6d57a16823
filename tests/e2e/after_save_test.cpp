// The configuration's "apres_enregistrement =" command, started by the real
// program when it ends having saved, once its lock is released and the
// terminal restored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "e2e/journey_steps.h"
#include "support/events.h"
#include "support/interrupted_save.h"

namespace qv::e2e {
namespace {

class AfterSave : public ::testing::Test {
  protected:
    AfterSave() {
        create_pair(folder);
        ::mkdir(config.file("quovarines").c_str(), 0700);
        // What the command saw: the folder it was given, its input, and
        // whether the diary's lock was free (ajouter --essai takes it); faketime
        // is preloaded into it too.
        const std::string report = config.file("report");
        std::ofstream(config.file("quovarines/quovarines.conf"))
            << "# synchronisation après chaque enregistrement\n"
            << "apres_enregistrement = { echo \"$QUOVARIN_DOSSIER\"; pwd; "
            << "[ -t 0 ] || echo détaché; ASAN_OPTIONS=verify_asan_link_order=0 " << QV_TOOL_BINARY
            << " ajouter --essai demain x >/dev/null && echo libre; } >" << report << ".tmp; mv "
            << report << ".tmp " << report << "\n";
    }
    RunOptions run_options() const {
        RunOptions o = options(folder, "N");
        o.extra_env = {{"XDG_CONFIG_HOME", config.path()}};
        return o;
    }
    // What a session that saves at once and quits leaves on the screen.
    std::string saving_session() const {
        PtyTerminal t(run_options());
        EXPECT_TRUE(wait_for_list(t, 0)) << t.screen_text();
        t.press(Key::f8);
        t.press(Key::esc);
        EXPECT_EQ(t.wait_exit(), 0) << t.screen_text();
        return t.screen_text();
    }
    // The report, once the detached command has written it.
    std::string report(int timeout_ms) const {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!config.exists("report") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return read_file(config.file("report"));
    }
    TempFolder folder, config;
};

TEST_F(AfterSave, StartedDetachedOnceTheDiaryIsFree) {
    PtyTerminal t(run_options());
    ASSERT_TRUE(wait_for_list(t, 0)) << t.screen_text();
    type_event(t, "Réunion", "5", "1", "2027");
    ASSERT_TRUE(t.wait_for_text("1 Enreg.")) << t.screen_text();
    t.press(Key::esc);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    char full[4096];
    ASSERT_NE(::realpath(folder.path().c_str(), full), nullptr);
    EXPECT_EQ(report(5000), std::string(full) + "\n" + full + "\ndétaché\nlibre\n");
}

TEST_F(AfterSave, NotStartedWithoutASaveNorFromAFileOthersMayChange) {
    {
        PtyTerminal t(run_options());
        ASSERT_TRUE(wait_for_list(t, 0)) << t.screen_text();
        t.press(Key::esc);
        ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    }
    ::chmod(config.file("quovarines/quovarines.conf").c_str(), 0666);
    const std::string screen = saving_session();
    EXPECT_NE(screen.find("apres_enregistrement non lancé"), std::string::npos) << screen;
    // A command started at all would have written by now.
    EXPECT_EQ(report(500), "");
}

// Only a session that replaced the pair starts it: not one whose start
// finished an earlier save, nor one left by F7 with nothing changed, nor by Ctrl-C.
TEST_F(AfterSave, NotStartedWhenTheSessionReplacedNothing) {
    const auto cut_save = [](const TempFolder& diary) {
        test::leave_save_cut_after_data(diary.path(),
                                        test::pair_bytes({test::event(5, 1, 2027, "Réunion")}));
    };
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> before;
        std::function<void(PtyTerminal&)> leave;
        int count;  // events on the list at start; -1: `leave` waits for them
    };
    const Case cases[] = {
        {"a start that finished a cut save, then Esc", cut_save,
         [](PtyTerminal& t) {
             ASSERT_TRUE(t.wait_for_text("Un enregistrement interrompu a été achevé"))
                 << t.screen_text();
             t.send(" ");
             ASSERT_TRUE(wait_for_list(t, 1)) << t.screen_text();
             t.press(Key::esc);
         },
         -1},
        {"F7 O with nothing changed", nullptr,
         [](PtyTerminal& t) {
             t.press(Key::f7);
             ASSERT_TRUE(t.wait_for_text("O/N")) << t.screen_text();
             t.send("O");
         },
         0},
        {"Ctrl-C after a change", nullptr,
         [](PtyTerminal& t) {
             type_event(t, "Réunion", "5", "1", "2027");
             ASSERT_TRUE(t.wait_for_text("1 Enreg.")) << t.screen_text();
             t.send("\x03");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder diary;
        create_pair(diary);
        if (c.before) c.before(diary);
        RunOptions o = run_options();
        o.folder = diary.path();
        PtyTerminal t(o);
        if (c.count >= 0) {
            ASSERT_TRUE(wait_for_list(t, c.count)) << t.screen_text();
        }
        c.leave(t);
        ASSERT_TRUE(t.wait_exit()) << t.screen_text();
        EXPECT_EQ(report(500), "");
    }
}

// Another user renaming files in the configuration's folder while the
// program starts and saves (here the two names swapped without end): the
// command is never taken from a folder that others may write in.
TEST_F(AfterSave, NeverTakenFromAFolderOthersMayRenameIn) {
    const std::string conf = config.file("quovarines/quovarines.conf");
    const std::string other = config.file("quovarines/autre.conf");
    std::ofstream(other) << "apres_enregistrement = echo autre >" << config.file("autre") << "\n";
    ::chmod(other.c_str(), 0644);
    ::chmod(conf.c_str(), 0644);
    ::chmod(config.file("quovarines").c_str(), 0777);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) ::renameat2(AT_FDCWD, conf.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    });
    for (int session = 0; session < 4; ++session) {
        const std::string screen = saving_session();
        EXPECT_NE(screen.find("apres_enregistrement non lancé"), std::string::npos) << screen;
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(report(500), "");
    EXPECT_FALSE(config.exists("autre"));
}

}  // namespace
}  // namespace qv::e2e

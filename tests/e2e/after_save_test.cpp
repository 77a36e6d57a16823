// The configuration's "apres_enregistrement =" command, started by the real
// program when it ends having saved, once its lock is released and the
// terminal restored.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "e2e/journey_steps.h"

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
    PtyTerminal t(run_options());
    ASSERT_TRUE(wait_for_list(t, 0)) << t.screen_text();
    t.press(Key::f8);
    t.press(Key::esc);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    EXPECT_NE(t.screen_text().find("apres_enregistrement non lancé"), std::string::npos)
        << t.screen_text();
    // A command started at all would have written by now.
    EXPECT_EQ(report(500), "");
}

}  // namespace
}  // namespace qv::e2e

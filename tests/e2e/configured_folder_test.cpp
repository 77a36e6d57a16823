// The full screen works on the companion's diary: QUOVARIN_DOSSIER, then the
// configuration's "dossier =" line, then the current folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "e2e/journey_steps.h"

namespace qv::e2e {
namespace {

// Keeps three places apart: the diary with its empty pair, the folder the program is started from,
// and the configuration. A file written in the wrong place then shows up in a folder that should
// be empty.
class ConfiguredFolder : public ::testing::Test {
  protected:
    ConfiguredFolder() {
        create_pair(diary);
        ::mkdir(config.file("quovarines").c_str(), 0700);
    }
    void configure(const std::string& line) const {
        // Opening the stream truncates the file, so each call replaces the earlier configuration.
        // The temporary stream closes at the end of the statement, which puts the text on disk
        // before the program starts.
        std::ofstream(config.file("quovarines/quovarines.conf")) << line << "\n";
    }
    // Started from `elsewhere`, which must stay empty.
    RunOptions run_options(const std::string& variable = "") const {
        RunOptions o = options(elsewhere, "N");
        // PtyTerminal applies extra_env after its own defaults, so this replaces the /nonexistent
        // it sets. With an empty `variable`, QUOVARIN_DOSSIER stays unset.
        o.extra_env = {{"XDG_CONFIG_HOME", config.path()}};
        if (!variable.empty()) o.extra_env.emplace_back("QUOVARIN_DOSSIER", variable);
        return o;
    }
    TempFolder diary, elsewhere, config;
};

TEST_F(ConfiguredFolder, TheVariableOrTheFileNamesTheDiary) {
    struct Case {
        const char* what;
        std::string file_line, variable;
    };
    // Exists but holds no pair; still empty at the end, it shows that the file's line lost to the
    // variable.
    TempFolder decoy;
    const Case cases[] = {
        {"the file, with a comment", "dossier = " + diary.path() + "   # le journal", ""},
        {"the variable over the file", "dossier = " + decoy.path(), diary.path()},
    };
    // Carried from one case to the next because both use the same diary: the second session must
    // open on the 1 event saved by the first, then reach 2.
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure(c.file_line);
        PtyTerminal t(run_options(c.variable));
        ASSERT_TRUE(wait_for_list(t, count)) << t.screen_text();
        type_event(t, "Reunion", "5", "1", "2027");
        ++count;
        ASSERT_TRUE(t.wait_for_text(std::to_string(count) + " Enreg.")) << t.screen_text();
        t.press(Key::esc);
        ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    }
    EXPECT_EQ(first_text_on_disk(diary), "Reunion");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    EXPECT_TRUE(std::filesystem::is_empty(decoy.path()));
}

TEST_F(ConfiguredFolder, TheLockAndTheAfterSaveCommandFollowIt) {
    const std::string report = config.file("report");
    // One string, two configuration lines; pwd reports the folder the command was started in.
    configure("dossier = " + diary.path() + "\napres_enregistrement = pwd > " + report);
    PtyTerminal t(run_options());
    ASSERT_TRUE(wait_for_list(t, 0)) << t.screen_text();
    // The companion finds the diary taken while the screen has it.
    const std::string busy = "ASAN_OPTIONS=verify_asan_link_order=0 " QV_TOOL_BINARY " --dossier " +
                             diary.path() + " ajouter demain x >/dev/null 2>&1";
    // The list is already on screen, so the lock is held by now. The diary is passed with
    // --dossier because std::system runs in the test's own environment, without the variables of
    // run_options.
    EXPECT_NE(std::system(busy.c_str()), 0);
    type_event(t, "Reunion", "5", "1", "2027");
    ASSERT_TRUE(t.wait_for_text("1 Enreg.")) << t.screen_text();
    t.press(Key::esc);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The command may outlive the program, and the shell creates the file before pwd fills it, so
    // the loop waits for content rather than for existence.
    while (read_file(report).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    char full[4096];
    // Resolves symbolic links in the temporary path, to match the folder as pwd prints it.
    ASSERT_NE(::realpath(diary.path().c_str(), full), nullptr);
    EXPECT_EQ(read_file(report), std::string(full) + "\n");
    EXPECT_EQ(std::system(busy.c_str()), 0) << "free once the screen is closed";
}

TEST_F(ConfiguredFolder, AMissingFolderOrPairIsRefusedWithItsSource) {
    // Serves both cases: as a folder without the pair, and as the parent of a path that is not
    // created.
    TempFolder empty;
    const std::string conf = config.file("quovarines/quovarines.conf");
    struct Case {
        const char* what;
        std::string file_line, variable, message;
    };
    const Case cases[] = {
        {"variable, no such folder", "", empty.file("absent"),
         "donné par la variable QUOVARIN_DOSSIER n'existe pas."},
        {"file, folder without the pair", "dossier = " + empty.path(), "",
         "donné par la ligne 1 de « " + conf +
             " » (dossier =) ne contient pas quovarin.don et quovarin.idx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure(c.file_line);
        RunOptions o = run_options(c.variable);
        o.columns = 300;  // the message on one row
        PtyTerminal t(o);
        // A refusal ends the program by itself with status 1, with no key sent.
        ASSERT_EQ(t.wait_exit(), 1) << t.screen_text();
        const std::string text = t.screen_text();
        EXPECT_NE(text.find(c.message), std::string::npos) << t.screen_text();
        EXPECT_EQ(text.find("Problème de disque"), std::string::npos) << "no first-run dialogue";
        // A refusal must not create a pair, neither in the current folder as a fallback nor in the
        // folder named.
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
        EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
    }
    // The usage lines stay what they are whatever the configuration.
    RunOptions usage = run_options(empty.file("absent"));
    // The variable names an absent folder, which gave status 1 above; status 0 here shows that the
    // wrong parameter is answered without that refusal.
    usage.args = {"X"};
    PtyTerminal t(usage);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    EXPECT_EQ(t.row_text(1), "Vous devez lancer QUOVARIN avec le paramètre C ou N.");
}

}  // namespace
}  // namespace qv::e2e

// The command-line check, seen from a terminal: the usage lines stay readable
// once the program has ended.
#include <gtest/gtest.h>

#include "e2e/pty_terminal.h"

namespace qv::e2e {
namespace {

// Starts the program with command lines that do not open the diary and checks the text left on the
// terminal. Rows are read only after the exit, because what counts is what the user can still read
// then. The parameterized suite covers refused arguments; the plain tests cover accents under
// other locales and the answers to --version and --help.
class UsageTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UsageTest, UsageLinesStayReadableAfterExit) {
    TempFolder folder;
    PtyTerminal t({.args = GetParam(), .folder = folder.path()});
    // A refused command line still ends with 0, so a caller cannot tell it from a normal run by
    // the exit code.
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_EQ(t.row_text(1), "Vous devez lancer QUOVARIN avec le paramètre C ou N.")
        << t.screen_text();
    EXPECT_EQ(t.row_text(2), "");
    EXPECT_EQ(t.row_text(3),
              "QUOVARIN C lancera QUOVARIN en mode d'affichage des évenements critiques.");
    EXPECT_EQ(t.row_text(4), "QUOVARIN N lancera QUOVARIN en mode d'affichage normal.");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no file is touched";
}

// Only a single argument that is exactly C or N is valid. These cases break that in turn: none, an
// unknown letter, a valid letter doubled, and two valid arguments.
INSTANTIATE_TEST_SUITE_P(BadCommandLines, UsageTest,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"X"},
                                           std::vector<std::string>{"CC"},
                                           std::vector<std::string>{"C", "N"}),
                         [](const auto& instance) {
                             // {"C", "N"} builds "_C_N", and substr(1) drops the leading
                             // underscore to give "C_N". The empty list needs a word of its own
                             // because a gtest name may not be empty.
                             std::string name;
                             for (const std::string& arg : instance.param) name += "_" + arg;
                             return name.empty() ? std::string("None") : name.substr(1);
                         });

TEST(Usage, AccentsAreReadableWithoutUtf8Locale) {
    for (const char* lang : {"C", ""}) {
        TempFolder folder;
        PtyTerminal t({.args = {"?"}, .folder = folder.path(), .lang = lang});
        ASSERT_EQ(t.wait_exit(), 0);
        EXPECT_EQ(t.row_text(1), "Vous devez lancer QUOVARIN avec le paramètre C ou N.")
            << "LANG=" << lang;
    }
}

TEST(Usage, HelpAndVersionAnswerWithoutStarting) {
    struct Case {
        const char* arg;
        // The screen row, from 1, that must equal the text in full. --help appears twice to check
        // two rows, each in its own run.
        int row;
        const char* text;
    };
    for (const Case c : {Case{"--version", 1, "quovarin (Quovarines) " QV_VERSION},
                         Case{"--help", 1, "Vous devez lancer QUOVARIN avec le paramètre C ou N."},
                         Case{"--help", 7, "import, sync...) : « quovarin-outil --help »."}}) {
        SCOPED_TRACE(c.arg);
        TempFolder folder;
        PtyTerminal t({.args = {c.arg}, .folder = folder.path()});
        ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
        EXPECT_FALSE(t.alternate_screen());
        EXPECT_EQ(t.row_text(c.row), c.text) << t.screen_text();
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

}  // namespace
}  // namespace qv::e2e

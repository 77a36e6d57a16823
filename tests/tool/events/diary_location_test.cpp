// Where the verbs find the diary without --dossier, and creer.
#include "tool/events/diary_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "store/files.h"
#include "support/scoped_env.h"
#include "tool/events/diary_files.h"
#include "tool/run_tool.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::ScopedEnv;

// Gives each test a home of its own, with HOME pointing there and the other two variables unset,
// so that the settings of whoever runs the tests cannot change a result.
class DiaryLocationTest : public ::testing::Test {
  protected:
    // mkdir makes one level at a time, so .config has to come before .config/quovarines.
    DiaryLocationTest() {
        ::mkdir(home.file(".config").c_str(), 0700);
        ::mkdir(home.file(".config/quovarines").c_str(), 0700);
        ::mkdir(home.file("diary").c_str(), 0700);
        ::mkdir(home.file("other").c_str(), 0700);
        ::mkdir(home.file("empty").c_str(), 0700);
        // diary and other get a pair without events, which a lookup with PairNeeded::yes accepts;
        // empty gets none and serves the refusal.
        test::write_pair(home.file("diary"), {});
        test::write_pair(home.file("other"), {});
    }
    void configure(const std::string& text) const {
        home.write(".config/quovarines/quovarines.conf",
                   std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Must stay declared before home_env, which takes its path while being built. Members end in
    // reverse order, so the variables are dealt with before the folder goes.
    test::TempFolder home;
    ScopedEnv home_env{"HOME", home.path().c_str()};
    ScopedEnv config_env{"XDG_CONFIG_HOME", nullptr};
    ScopedEnv folder_env{"QUOVARIN_DOSSIER", nullptr};
};

// When fails is false, expected is compared whole with the folder returned; when true, it only has
// to appear somewhere in the error.
struct LookupCase {
    const char* what;
    std::optional<std::string> variable;  // none: unset
    std::optional<std::string> file;      // none: no configuration file
    std::string expected;                 // the folder under home, "." or the error's words
    bool fails = false;
};

TEST_F(DiaryLocationTest, VariableThenFileThenCurrentFolder) {
    const std::string h = home.path();
    const LookupCase cases[] = {
        {"neither", std::nullopt, std::nullopt, "."},
        {"variable", h + "/other", std::nullopt, h + "/other"},
        {"file, ~ expanded, blanks and comments", std::nullopt,
         "# mon journal\n\n  dossier =  ~/diary  \n", h + "/diary"},
        {"a comment after a blank", std::nullopt, "dossier = ~/diary\t# mon journal\n",
         h + "/diary"},
        {"a # inside a word is the value's", std::nullopt, "dossier = ~/di#ary\n",
         "le dossier « " + h + "/di#ary » donné par", true},
        {"both: the variable wins", h + "/other", "dossier = ~/diary\n", h + "/other"},
        {"an empty variable is unset", "", "dossier = ~/diary\n", h + "/diary"},
        {"variable naming a missing folder", h + "/absent", std::nullopt,
         "donné par la variable QUOVARIN_DOSSIER n'existe pas", true},
        {"file naming a folder without its pair", std::nullopt, "dossier = ~/empty\n",
         "donné par la ligne 1 de « " + h +
             "/.config/quovarines/quovarines.conf » (dossier =) ne contient pas quovarin.don",
         true},
        {"relative folder in the file", std::nullopt, "\ndossier = diary\n",
         "donné par la ligne 2 de « " + h +
             "/.config/quovarines/quovarines.conf » (dossier =) n'est pas un chemin absolu",
         true},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the fixture's unset variable for this turn only. A null pointer unsets it,
        // while an empty string leaves it set but empty, a case the table tells apart.
        ScopedEnv env("QUOVARIN_DOSSIER", c.variable ? c.variable->c_str() : nullptr);
        ::unlink(home.file(".config/quovarines/quovarines.conf").c_str());
        // Written only after the unlink above, so that a row without a file does not inherit the
        // previous row's.
        if (c.file) configure(*c.file);
        std::ostringstream err;
        try {
            EXPECT_EQ(diary_folder(PairNeeded::yes, err), c.expected);
            // Reached only when diary_folder returns; a row that should have thrown fails here.
            EXPECT_FALSE(c.fails);
        } catch (const Failure& f) {
            EXPECT_TRUE(c.fails);
            EXPECT_NE(f.what.find(c.expected), std::string::npos) << f.what;
        }
        // Checked after failures too: the error travels in the exception, and the stream stays
        // empty.
        EXPECT_EQ(err.str(), "");
    }
}

TEST_F(DiaryLocationTest, XdgConfigHomeAndUnknownSettings) {
    test::TempFolder config;
    ScopedEnv env("XDG_CONFIG_HOME", config.path().c_str());
    ::mkdir(config.file("quovarines").c_str(), 0700);
    // The misspelt first line earns a warning but does not stop the reading, and the second line
    // still gives the folder.
    const std::string text = "dosier = ~/other\ndossier = " + home.file("diary") + "\n";
    config.write("quovarines/quovarines.conf", std::vector<std::uint8_t>(text.begin(), text.end()));
    std::ostringstream err;
    EXPECT_EQ(diary_folder(PairNeeded::yes, err), home.file("diary"));
    EXPECT_NE(err.str().find("ligne 1 de " + config.path() +
                             "/quovarines/quovarines.conf : réglage inconnu « dosier »"),
              std::string::npos)
        << err.str();
}

// Passes no folder of its own, so the tool has to find one through the environment or a --dossier
// among the arguments.
test::ToolRun run_without_folder(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    test::ToolRun r;
    r.status = run_tool(args, {in, out, err, false});
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The steps build on each other: target must be missing for the first run, is made by the second,
// and is already full when creer is asked again.
TEST_F(DiaryLocationTest, CreerMakesTheFirstRunsPairWhereTheVerbsLook) {
    const std::string target = home.file("new");
    ScopedEnv env("QUOVARIN_DOSSIER", target.c_str());
    // Not there yet: every verb but creer says where the setting came from.
    const auto before = run_without_folder({"agenda"});
    EXPECT_EQ(before.status, 1);
    EXPECT_NE(before.err.find("donné par la variable QUOVARIN_DOSSIER n'existe pas"),
              std::string::npos)
        << before.err;

    const auto made = run_without_folder({"creer"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out,
              "Journal créé dans le dossier « " + target + " » : quovarin.don et quovarin.idx\n");
    // Byte for byte what the renewal writes.
    test::TempFolder renewed;
    auto table = std::make_unique<EventTable>();
    Settings settings;
    // The reference pair is made straight from the library, in a second folder, without going
    // through the tool.
    renew_table(*table, settings);
    ASSERT_TRUE(write_files(renewed.path(), *table, settings).saved());
    for (const char* name : {kDataFileName, kIndexFileName}) {
        std::ifstream a(target + "/" + name, std::ios::binary),
            b(renewed.file(name), std::ios::binary);
        const std::string made_bytes((std::istreambuf_iterator<char>(a)), {});
        const std::string renewed_bytes((std::istreambuf_iterator<char>(b)), {});
        // Comparing inside EXPECT_TRUE makes a failure print the file's name and not its binary
        // contents.
        EXPECT_TRUE(made_bytes == renewed_bytes) << name;
    }
    // Shows that the new pair can be used; it comes after the comparison because an added event
    // changes the files.
    EXPECT_EQ(run_without_folder({"ajouter", "01/01/2027", "Premier"}).status, 0);

    // Either file there: refused, nothing touched.
    for (const char* name : {kDataFileName, kIndexFileName}) {
        const std::string other = home.file(std::string("half-") + name);
        ::mkdir(other.c_str(), 0700);
        // The temporary stream closes at the end of the statement, so the "x" is on disk before
        // the tool runs.
        std::ofstream(other + "/" + name) << "x";
        // The variable still names target, so this also needs --dossier to win over it.
        const auto r = run_without_folder({"--dossier", other, "creer"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(std::string(name) + " existe déjà dans le dossier"), std::string::npos)
            << r.err;
        std::ifstream kept(other + "/" + name);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "x");
    }
    const auto again = run_without_folder({"creer"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("rien n'a été créé"), std::string::npos) << again.err;

    // A folder whose parent is missing is not made, and says why.
    const std::string orphan = home.file("absent/new");
    // Unlike new, whose parent was there, this path lacks two levels.
    const auto lost = run_without_folder({"--dossier", orphan, "creer"});
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.err.find("impossible de créer le dossier « " + orphan + " », " + orphan +
                            " : dossier introuvable ; rien n'a été créé"),
              std::string::npos)
        << lost.err;
}

}  // namespace
}  // namespace qv

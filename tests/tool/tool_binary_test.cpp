// The installed command itself: the date from the system clock (made fixed
// with faketime), the exit status, and no colour when the output is a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/child_process.h"
#include "support/latin1_locale.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::event;

class ToolBinaryTest : public test::ToolTest {
  protected:
    // Runs a shell command line in the test folder; its status and output.
    test::ShellRun shell(const std::string& line) {
        return test::run_shell("cd '" + folder.path() + "' && " + line + " 2>&1");
    }
    // The variables that set the clock to `now` (noon) through libfaketime
    // itself: the faketime wrapper fails now and then on a semaphore a killed
    // run left behind. An AddressSanitizer build accepts the preloaded library
    // only so.
    static std::string clock_at(const std::string& now) {
        return "LD_PRELOAD=\"$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n 1)\" FAKETIME='@" +
               now + " 12:00:00' ASAN_OPTIONS=verify_asan_link_order=0";
    }
    // The command with its clock at `now`.
    static std::string faked(const std::string& now) {
        return clock_at(now) + " " + QV_TOOL_BINARY;
    }
};

TEST_F(ToolBinaryTest, AgendaTakesTodayFromTheSystemClock) {
    if (shell("command -v faketime >/dev/null").status != 0) GTEST_SKIP() << "faketime missing";
    write_pair({event(19, 11, 1995, "Dernier jour"), event(4, 11, 1995, "Du jour"),
                event(20, 11, 1995, "Juste après")},
               Settings{15, 7, 300});
    const auto r = shell(faked("1995-11-04") + " agenda");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              " 4/11/1995 Sa  0 aujourd'hui Du jour\n"
              "19/11/1995 Di 15 à venir     Dernier jour\n");
}

TEST_F(ToolBinaryTest, ALatin1LocaleIsHonouredBothWays) {
    const auto locpath = test::latin1_locpath();
    if (!locpath) GTEST_SKIP() << "localedef could not make " << test::kLatin1Locale;
    write_pair({});
    const std::string env = "LOCPATH='" + *locpath + "' LC_ALL=" + test::kLatin1Locale + " ";
    const std::string tool = env + QV_TOOL_BINARY;
    EXPECT_EQ(shell(tool + " ajouter 20/07/2027 \"$(printf 'F\\352te')\"").status, 0);
    EXPECT_EQ(read_events().at(0).text, "F\x88te");
    const auto listed = shell(tool + " liste --de 1/7/2027 --a 31/7/2027 --format tsv");
    EXPECT_NE(listed.out.find("\tF\xEAte"), std::string::npos) << listed.out;
    const auto note = shell(tool + " ajouter 21/07/2027 \"$(printf '10 \\244')\"");
    EXPECT_NE(note.out.find("caract\xE8res remplac\xE9s"), std::string::npos) << note.out;
}

TEST_F(ToolBinaryTest, ExitStatusesOfTheCommand) {
    const std::string tool = QV_TOOL_BINARY;
    EXPECT_EQ(shell(tool + " --help >/dev/null").status, 0);
    EXPECT_EQ(shell(tool + " agenda --avance x").status, 2);
    EXPECT_EQ(shell(tool + " agenda").status, 1);  // no files in the folder
}

// A script's day with the verbs, the date of the system clock fixed.
TEST_F(ToolBinaryTest, ScriptAddsListsSearchesAndDeletes) {
    if (shell("command -v faketime >/dev/null && command -v jq >/dev/null").status != 0)
        GTEST_SKIP() << "faketime or jq missing";
    write_pair({event(31, 12, 2026, "Réveillon")});
    const std::string tool = QV_TOOL_BINARY;
    const auto r =
        shell("export " + clock_at("2026-12-24") + "; t='" + tool +
              "'; $t ajouter 25/12/2026 Noël en famille && $t ajouter 05/01 '*' Zoé >/dev/null && "
              "$t liste --format json | jq -r '.[] | \"\\(.date) \\(.kind) \\(.days)\"' && "
              "if $t chercher absent; then echo trouvé; else echo \"rien: $?\"; fi && "
              "$t supprimer --texte noel && $t liste --format tsv");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              "Ajouté : 25/12/2026 Ve Noël en famille\n"
              "2026-12-25 dated 1\n"
              "2026-12-31 dated 7\n"
              "2027-01-05 anniversary 12\n"
              "rien: 1\n"
              "1 événement(s) supprimé(s) :\n"
              "25/12/2026 Ve Noël en famille\n"
              "2026-12-31\t7\tà venir\tRéveillon\n"
              "2027-01-05\t12\tà venir\t* Zoé\n");
    const std::vector<EventRecord> kept = read_events();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].text, "* Zo\x82");
    EXPECT_EQ(kept[0].year, 2026);
    EXPECT_EQ(kept[1].text, "R\x82veillon");
}

// On a terminal, through a pseudo-terminal: colours unless NO_COLOR says no.
TEST_F(ToolBinaryTest, NoColorTurnsTheListingsColoursOff) {
    if (shell("command -v script >/dev/null").status != 0) GTEST_SKIP() << "script missing";
    write_pair({event(25, 12, 2026, "Noël")});
    const std::string line = " liste --date 24/12/2026";
    for (const char* no_color : {"", "1"}) {
        const auto r = shell("NO_COLOR=" + std::string(no_color) + " script -qec '" +
                             QV_TOOL_BINARY + line + "' /dev/null");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find("\x1b["), *no_color ? std::string::npos : 0u) << r.out;
    }
}

TEST_F(ToolBinaryTest, AFullOutputIsAFailure) {
    write_pair({event(4, 11, 1995, "Du jour")}, Settings{15, 7, 300});
    const std::string tool = QV_TOOL_BINARY;
    for (const std::string args : {"agenda --date 4/11/1995", "export", "--help", "--version",
                                   "liste --de 1/11/1995", "chercher jour --format json"}) {
        std::string line = "{ " + tool;
        line += " ";
        line += args;
        line += " >/dev/full; }";
        const auto r = shell(line);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.out.find("écriture sur la sortie standard impossible : disque plein"),
                  std::string::npos)
            << args << ": " << r.out;
    }
}

// A change saved is made, whatever becomes of its output: a retry after a
// failure status would make it twice. A trial run changes nothing and fails.
TEST_F(ToolBinaryTest, AChangeSavedStaysASuccessWhenItsOutputFails) {
    write_text("nouveaux.csv", "date,texte\r\n24/12/2026,Réveillon\r\n");
    ::mkdir((folder.path() + "/vdir").c_str(), 0700);
    write_text("vdir/vacances.ics",
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VEVENT\r\n"
               "UID:vacances\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260701\r\n"
               "SUMMARY:Vacances\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    struct Case {
        std::string args;
        int status;
        std::vector<std::string> events;  // after it
    };
    const std::string saved = "le changement est enregistré";
    const Case cases[] = {
        {"ajouter --essai 1/5/2026 Muguet", 1, {"25/12/2026|Noël"}},
        {"ajouter 1/5/2026 Muguet", 0, {"1/5/2026|Muguet", "25/12/2026|Noël"}},
        {"supprimer --texte muguet", 0, {"25/12/2026|Noël"}},
        {"import nouveaux.csv", 0, {"24/12/2026|Réveillon", "25/12/2026|Noël"}},
        {"sync vdir", 0, {"1/7/2026|Vacances", "24/12/2026|Réveillon", "25/12/2026|Noël"}},
    };
    write_pair({event(25, 12, 2026, "Noël")});
    for (const Case& c : cases) {
        const auto r = shell("{ " + std::string(QV_TOOL_BINARY) + " --dossier . --date 1/1/2026 " +
                             c.args + " >/dev/full; }");
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find("écriture sur la sortie standard impossible : disque plein"),
                  std::string::npos)
            << c.args << ": " << r.out;
        EXPECT_EQ(r.out.find(saved) != std::string::npos, c.status == 0) << c.args << ": " << r.out;
        EXPECT_EQ(test::shown(read_events()), c.events) << c.args;
    }
    const auto created =
        shell("{ " + std::string(QV_TOOL_BINARY) + " --dossier neuf creer >/dev/full; }");
    EXPECT_EQ(created.status, 0) << created.out;
    EXPECT_NE(created.out.find(saved), std::string::npos) << created.out;
    EXPECT_TRUE(std::ifstream(folder.path() + "/neuf/quovarin.idx").good());
}

// Date words count from the system's day: across a month's end, a year's end
// and 29 February.
TEST_F(ToolBinaryTest, DateWordsUnderTheSystemClock) {
    if (shell("command -v faketime >/dev/null").status != 0) GTEST_SKIP() << "faketime missing";
    write_pair({});
    struct Case {
        const char* now;
        const char* word;
        const char* shown;
    };
    const Case cases[] = {
        {"2026-12-31", "demain", " 1/ 1/2027 Ve"}, {"2026-12-31", "après-demain", " 2/ 1/2027 Sa"},
        {"2027-01-01", "HIER", "31/12/2026 Je"},   {"2027-01-31", "+1", " 1/ 2/2027 Lu"},
        {"2028-02-28", "demain", "29/ 2/2028 Ma"}, {"2028-03-01", "-1", "29/ 2/2028 Ma"},
        {"2027-02-28", "demain", " 1/ 3/2027 Lu"}, {"2026-12-24", "jeudi", "31/12/2026 Je"},
        {"2026-12-24", "29/02", "29/ 2/2028 Ma"},  {"2026-12-24", "aujourd'hui", "24/12/2026 Je"},
    };
    for (const Case& c : cases) {
        const auto r =
            shell(faked(c.now) + " --dossier . ajouter --essai \"" + c.word + "\" Rendez-vous");
        EXPECT_EQ(r.out, "Essai : serait ajouté : " + std::string(c.shown) +
                             " Rendez-vous ; rien n'est modifié.\n")
            << c.now << " " << c.word;
    }
    // --date takes words too, counted from the system's day.
    const auto r =
        shell(faked("2026-12-31") + " --dossier . ajouter --date demain --essai demain X");
    EXPECT_EQ(r.out, "Essai : serait ajouté :  2/ 1/2027 Sa X ; rien n'est modifié.\n");
}

// Two commands started together: the second waits for nothing, but when it is
// refused it names the companion that holds the folder, never quovarin.
TEST_F(ToolBinaryTest, TwoCommandsStartedTogetherNameEachOther) {
    write_pair({});
    const std::string add = "ASAN_OPTIONS=detect_leaks=0 " + std::string(QV_TOOL_BINARY) +
                            " --date 01/01/2027 ajouter 02/02/2027 ";
    std::string both = "(";
    both += add;
    both += "Un & ";
    both += add;
    both += "Deux & wait)";
    int added = 0;
    for (int round = 0; round < 40; ++round) {
        const auto r = shell(both);
        EXPECT_EQ(r.out.find("quovarin est lancé"), std::string::npos) << r.out;
        for (std::size_t at = 0; (at = r.out.find("Ajouté", at)) != std::string::npos; ++at)
            ++added;
        if (r.out.find("Ajouté") == std::string::npos) ADD_FAILURE() << r.out;
    }
    EXPECT_EQ(static_cast<int>(read_events().size()), added);
}

}  // namespace
}  // namespace qv

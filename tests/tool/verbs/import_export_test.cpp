#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <set>

#include "dates/feasts.h"
#include "store/instance_lock.h"
#include "support/scoped_env.h"
#include "text/cp437.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::event;
using test::shown;

// Collects the UID values in the order of the text and keeps repeated ones, so that callers can
// count them.
std::vector<std::string> uids(const std::string& ics) {
    std::vector<std::string> out;
    const std::regex uid("UID:([^\r]*)\r\n");
    // The iterator keeps pointing to the text and to the expression, so both must outlive the
    // loop: the expression is a named variable for that reason, and a temporary passed as "ics"
    // lasts until the caller's statement ends. A default-made iterator marks the end.
    for (auto it = std::sregex_iterator(ics.begin(), ics.end(), uid); it != std::sregex_iterator();
         ++it) {
        out.push_back((*it)[1]);
    }
    return out;
}

// Times are seen in the local zone; the tests fix it.
class ImportExportTest : public test::ToolTest {
  protected:
    void SetUp() override {
        paris_.emplace("TZ", "Europe/Paris");
        ::tzset();
    }
    void TearDown() override {
        paris_.reset();
        ::tzset();
    }
    void write_empty_pair() { write_pair({}); }

    // Stored as the diary keeps them on 1/3/2026: the permanent event and
    // the feast carry this year's dates.
    const std::vector<EventRecord> diary = {
        event(5, 3, 2026, "Réunion, salle \"B\""),
        event(12, 6, 2026, "* Anniversaire de Zoé"),
        // The diary's own text, without a blank after its mark.
        event(5, 1, 2026, "*Anniversaire de Françoise"),
        [] {
            EventRecord e;
            set_easter(e, 2026);
            return e;
        }(),
        event(1, 1, 1900, "Premier jour possible"),
        event(31, 12, 2099, "Dernier jour possible"),
        event(14, 7, 2026, "½ journée ░ ☺ Ça fête ß"),
        event(20, 3, 2026, std::string(56, 'X')),
    };

    std::optional<test::ScopedEnv> paris_;
};

// The events of the fixture are chosen to strain both formats: a comma with quotes, an anniversary
// with and without a blank after its mark, a feast, the first and last possible days, characters
// beyond ASCII, and a text of the full 56 characters.
TEST_F(ImportExportTest, ExportThenImportIntoAnEmptyPairGivesTheSameEvents) {
    for (const char* format : {"ics", "csv"}) {
        SCOPED_TRACE(format);
        write_pair(diary);
        const auto exported = run({"export", "--format", format, "--date", "1/3/2026"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        write_text(std::string("agenda.") + format, exported.out);

        // Without this the pair would still hold the diary, and all eight events would be counted
        // as already present. The import uses the same --date as the export, so anniversaries and
        // feasts get the same year again.
        write_empty_pair();
        const auto imported =
            run({"import", folder.file(std::string("agenda.") + format), "--date", "1/3/2026"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.out, "8 événement(s) ajouté(s), 0 déjà présent(s) laissé(s) de côté.\n");
        EXPECT_EQ(shown(read_events()), shown(diary));
    }
}

TEST_F(ImportExportTest, ExportWritesAllDayEventsAYearlyRuleAndTheFeastOfEachYearAsked) {
    write_pair({event(5, 3, 2026, "Réunion"), event(12, 6, 2019, "* Anniversaire"),
                event(31, 4, 2026, "Fin avril"), event(1, 1, 2020, "* Jour de la Pentecôte")});
    // Two years are asked for, so the single Pentecost record gives two events, 24/5/2026 and
    // 16/5/2027, while the anniversary gives one event with a yearly rule.
    const auto r = run({"export", "--date", "1/3/2026", "--annees", "2026-2027"});
    ASSERT_EQ(r.status, 0) << r.err;
    // "[^]" matches any character including line ends, which "." does not. The "*?" stops at the
    // nearest END:VEVENT; a greedy match would take all the events as one.
    const std::regex event_re("BEGIN:VEVENT\r\n([^]*?)END:VEVENT\r\n");
    std::vector<std::string> events;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), event_re);
         it != std::sregex_iterator(); ++it) {
        std::string body = (*it)[1];
        // The time stamp is not a fixed value to compare with, and UIDs have a test of their own,
        // so both lines are taken out before the comparison.
        body = std::regex_replace(body, std::regex("(UID|DTSTAMP):[^\r]*\r\n"), "");
        events.push_back(body);
    }
    // The whole body is compared, so the order of the properties counts, as does the order of the
    // events by exported date. DTEND is the day after, since iCalendar does not count the end day.
    // The anniversary stored in 2019 starts in 2000 and therefore comes first.
    EXPECT_EQ(events, (std::vector<std::string>{
                          // An anniversary in the same year at every export, its "*" in
                          // the diary's own text only.
                          "DTSTART;VALUE=DATE:20000612\r\nDTEND;VALUE=DATE:20000613\r\n"
                          "SUMMARY:Anniversaire\r\nX-QUOVARIN-TEXT:* Anniversaire\r\n"
                          "TRANSP:TRANSPARENT\r\n"
                          "RRULE:FREQ=YEARLY\r\n",
                          "DTSTART;VALUE=DATE:20260305\r\nDTEND;VALUE=DATE:20260306\r\n"
                          "SUMMARY:Réunion\r\nTRANSP:TRANSPARENT\r\n",
                          // 31/4 is kept as typed in the diary and placed on 1/5.
                          "DTSTART;VALUE=DATE:20260501\r\nDTEND;VALUE=DATE:20260502\r\n"
                          "SUMMARY:Fin avril\r\nTRANSP:TRANSPARENT\r\n",
                          "DTSTART;VALUE=DATE:20260524\r\nDTEND;VALUE=DATE:20260525\r\n"
                          "SUMMARY:Jour de la Pentecôte\r\n"
                          "X-QUOVARIN-TEXT:* Jour de la Pentecôte\r\nTRANSP:TRANSPARENT\r\n",
                          "DTSTART;VALUE=DATE:20270516\r\nDTEND;VALUE=DATE:20270517\r\n"
                          "SUMMARY:Jour de la Pentecôte\r\n"
                          "X-QUOVARIN-TEXT:* Jour de la Pentecôte\r\nTRANSP:TRANSPARENT\r\n",
                      }));
    EXPECT_TRUE(r.out.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
}

TEST_F(ImportExportTest, UidsStayTheSameFromOneExportToTheNext) {
    write_pair({event(5, 3, 2026, "Réunion"), event(5, 3, 2026, "Réunion"),
                event(12, 6, 2026, "* Anniversaire")});
    const auto first = uids(run({"export", "--date", "1/3/2026"}).out);
    ASSERT_EQ(first.size(), 3u);
    // Two of the three records are equal in date and text, so a UID made from these alone would
    // occur twice and the set would shrink to 2.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u)
        << "two identical events keep two UIDs";

    // A year later, with one event more: the anniversary is the same event.
    write_pair({event(1, 1, 2027, "Nouvel an"), event(5, 3, 2026, "Réunion"),
                event(5, 3, 2026, "Réunion"), event(12, 6, 2026, "* Anniversaire")});
    // The new event comes first in the list and the export is dated a year later. A UID that
    // depended on the position in the table or on the year of the export would differ from the
    // first run.
    const auto second = uids(run({"export", "--date", "1/3/2027"}).out);
    for (const std::string& uid : first)
        EXPECT_EQ(std::count(second.begin(), second.end(), uid), 1);
}

TEST_F(ImportExportTest, CsvExportHasAHeaderAndQuotesWhatNeedsIt) {
    // Given in the wrong order on purpose: the export must list 1995 before 2026. One text needs
    // quoting and the other does not.
    write_pair({event(5, 3, 2026, "Réunion, salle \"B\""), event(4, 11, 1995, "Sans virgule")});
    const auto r = run({"export", "--sortie", folder.file("liste.csv"), "--date", "1/3/2026"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Quotes appear around the one field that holds a comma and quotes, and its inner quotes are
    // doubled. With --sortie the text goes to the file, and standard output stays empty.
    EXPECT_EQ(read_text("liste.csv"),
              "date,jour,texte\r\n"
              "04/11/1995,Samedi,Sans virgule\r\n"
              "05/03/2026,Jeudi,\"Réunion, salle \"\"B\"\"\"\r\n");
}

TEST_F(ImportExportTest, AFileFromAnotherCalendarProgramImportsAsExpected) {
    write_empty_pair();
    // QV_FIXTURES has to be a string literal, because it is joined to the rest of the path by the
    // compiler. The expected days of the timed events hold for the Paris zone set in SetUp().
    const auto r = run({"import", QV_FIXTURES "/tool/other_program.ics", "--date", "1/3/2026"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown(read_events()),
              shown({
                  // 21:30 in New York is the next morning in Paris.
                  event(6, 3, 2026, "Appel New York"),
                  event(12, 6, 2026, "* Anniversaire de Zoé"),
                  // 23:30 UTC is half past midnight in Paris.
                  event(11, 3, 2026, "Train de nuit"),
                  // Unfolded, typographic apostrophes made straight, cut to 56.
                  event(1, 4, 2026, "Réunion trimestrielle du conseil d'administration de l'a"),
                  // Only the first date of a weekly rule; its moved occurrence is left out.
                  event(2, 3, 2026, "Piscine"),
                  // A dated event must not turn into a permanent one.
                  event(15, 3, 2026, "Urgent ***"),
                  event(20, 3, 2026, "OEuvre ? caritative"),
              }));
    // The repetition that is not taken over is named by its UID on standard error, although the
    // import succeeds with status 0: such a loss is a note and not a failure.
    EXPECT_NE(r.err.find("UID piscine@exemple.org : répétition WEEKLY non reprise"),
              std::string::npos)
        << r.err;
}

TEST_F(ImportExportTest, AFileWrittenByPythonsIcalendarPackageImports) {
    const std::string ics = folder.file("tiers.ics");
    const std::string command =
        "/usr/bin/python3 " QV_FIXTURES "/tool/make_calendar.py '" + ics + "' 2>/dev/null";
    // Any failure of the script skips the test, since its error output is thrown away.
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "python3-icalendar is not installed";
    // The file brings this anniversary too, so the count below must be 3 added and 1 left aside.
    write_pair({event(5, 9, 2019, "* Mariage de Léa, Paul")});
    const auto r = run({"import", ics, "--date", "1/3/2026"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3 événement(s) ajouté(s), 1 déjà présent(s) laissé(s) de côté.\n");
    // The last text shows the cut: "Assemblée générale " has 19 characters, and 37 of the x's fill
    // it up to 56.
    EXPECT_EQ(shown(read_events()),
              shown({event(5, 9, 2019, "* Mariage de Léa, Paul"),
                     event(21, 6, 2026, "Fête de la musique"), event(2, 7, 2026, "Vol retour"),
                     event(2, 5, 2026, "Assemblée générale " + std::string(37, 'x'))}));
}

TEST_F(ImportExportTest, EventsAlreadyInTheTableAreSkipped) {
    write_pair({event(5, 3, 2026, "Réunion"), event(12, 6, 2019, "* Anniversaire"),
                event(1, 1, 2019, "* Jour de Pâques")});
    // What makes two events the same depends on their kind. The dated event must agree in its full
    // date, the anniversary matches although it is stored under 2019, and the feast matches
    // whatever date the row gives. The fourth row is new; the fifth repeats it and must be
    // recognised against an event added by this same import. That makes 1 added and 4 left aside.
    // The file also uses semicolons and mixes both date forms.
    write_text("nouveaux.csv",
               "date;texte\n"
               "05/03/2026;Réunion\n"
               "2026-06-12;* Anniversaire\n"
               "01/04/2031;* Jour de Pâques\n"
               "05/03/2027;Réunion\n"
               "05/03/2027;Réunion\n");
    const auto r = run({"import", folder.file("nouveaux.csv"), "--date", "1/3/2026"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 événement(s) ajouté(s), 4 déjà présent(s) laissé(s) de côté.\n");
    EXPECT_EQ(read_events().size(), 4u);
}

TEST_F(ImportExportTest, ADryRunShowsWhatWouldBeAddedAndChangesNothing) {
    write_pair({event(5, 3, 2026, "Réunion")});
    // One row that is already in the diary and one new row, so both counts of the message are 1
    // and the list under it must name the new event alone.
    write_text("n.csv", "date,texte\r\n05/03/2026,Réunion\r\n24/12/2026,Réveillon\r\n");
    const auto before = pair_bytes();
    const auto r = run({"import", "--essai", folder.file("n.csv"), "--date", "1/3/2026"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Essai : 1 événement(s) seraient ajoutés, 1 déjà présent(s) laissé(s) de côté ; rien "
              "n'est modifié.\n"
              "24/12/2026 Je Réveillon\n");
    EXPECT_EQ(pair_bytes(), before);
}

TEST_F(ImportExportTest, ImportFromStandardInput) {
    write_empty_pair();
    // "-" in place of a file name reads standard input, which run() takes as its second argument.
    const auto r = run({"import", "-", "--date", "1/3/2026"},
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                       "DTSTART;VALUE=DATE:20260401\r\nSUMMARY:Poisson\r\nEND:VEVENT\r\n"
                       "END:VCALENDAR\r\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown(read_events()), shown({event(1, 4, 2026, "Poisson")}));
}

// One file that import must refuse as a whole, as opposed to a single bad event, which is left out
// while the rest goes in.
struct Refusal {
    const char* name;
    std::string input;  // written as the file to import; empty: none
    const char* file;
    std::string message;  // part of the message expected on standard error
};
// GoogleTest finds this function through the namespace of Refusal, so it has to stay beside the
// type. It shows the case's name in messages in place of the raw bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

// Takes WithParamInterface and not TestWithParam, because ImportExportTest already derives from
// testing::Test and a second such base would be ambiguous.
class ImportRefusalTest : public ImportExportTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ImportRefusalTest, LeavesBothFilesByteForByte) {
    const Refusal& c = GetParam();
    write_pair({event(5, 3, 2026, "Réunion"), event(12, 6, 2026, "* Anniversaire")});
    if (!c.input.empty()) write_text(c.file, c.input);
    const auto before = pair_bytes();
    // Listed after the input file is written, so that any further name, a temporary file or a "~"
    // copy, counts as a trace left by the refused import.
    const auto names = folder.names();

    const auto r = run({"import", folder.file(c.file), "--date", "1/3/2026"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(pair_bytes(), before);
    EXPECT_EQ(folder.names(), names);
}

const std::string kOneEvent =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:futur@ailleurs\r\n"
    "DTSTART;VALUE=DATE:21000101\r\nSUMMARY:Trop tard\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRefusalTest,
    ::testing::Values(Refusal{"IcsNotClosed", kOneEvent.substr(0, kOneEvent.size() - 15), "a.ics",
                              "pas un calendrier iCalendar complet"},
                      Refusal{"CsvOpenQuote", "date,texte\r\n01/01/2026,\"Bon\r\n", "a.csv",
                              "ligne 2 : guillemet ouvert jamais refermé"},
                      Refusal{"CsvWithoutTextColumn", "date,quoi\r\n01/01/2026,Bon\r\n", "a.csv",
                              "ligne 1 : en-tête sans les colonnes « date » et « texte »"},
                      Refusal{"MissingFile", "", "absent.ics", "impossible de lire"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// One event the diary cannot take is left out with a note naming it; the
// others of the file are imported.
TEST_F(ImportExportTest, AnEventThatCannotBeTakenLeavesTheOthersIn) {
    const std::string good_ics =
        "BEGIN:VEVENT\r\nUID:bon\r\nDTSTART;VALUE=DATE:20260401\r\nSUMMARY:Bon\r\nEND:VEVENT\r\n";
    // Puts the faulty lines into a second event after a good one. An empty string gives an event
    // without any DTSTART.
    auto ics = [&](const std::string& bad) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + good_ics +
               "BEGIN:VEVENT\r\nUID:x@ailleurs\r\n" + bad +
               "SUMMARY:Mauvais\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    const struct {
        std::string input;
        const char* file;
        const char* note;
    } cases[] = {
        {"date,texte\r\n01/04/2026,Bon\r\n31/12/1850,Trop tôt\r\n", "a.csv",
         "ligne 3 : date 31/12/1850 hors de 1900 à 2099, laissé de côté"},
        {"date,texte\r\n01/04/2026,Bon\r\nlundi,Mauvais\r\n", "a.csv",
         "ligne 3 : date « lundi » illisible (JJ/MM/AAAA ou AAAA-MM-JJ attendu), laissé de côté"},
        {"date,jour,texte\r\n01/04/2026,mercredi,Bon\r\n01/01/2026,Jeudi\r\n", "a.csv",
         "ligne 3 : 2 champ(s), 3 attendus, laissé de côté"},
        {ics("DTSTART;VALUE=DATE:21000101\r\n"), "a.ics",
         "UID x@ailleurs : date 01/01/2100 hors de 1900 à 2099, laissé de côté"},
        {ics("DTSTART;VALUE=DATE:20261345\r\n"), "a.ics",
         "UID x@ailleurs : date 45/13/2026 impossible, laissé de côté"},
        {ics(""), "a.ics",
         "UID x@ailleurs : pas de date de début (DTSTART) lisible, laissé de côté"},
        {ics("DTSTART;VALUE=DATE:Next Year\r\n"), "a.ics",
         "UID x@ailleurs : pas de date de début (DTSTART) lisible, laissé de côté"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // Written anew for each case; otherwise the "Bon" of the case before would already be
        // present and the count of added events would be 0.
        write_pair({event(5, 3, 2026, "Réunion")});
        write_text(c.file, c.input);
        const auto r = run({"import", folder.file(c.file), "--date", "1/3/2026"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "1 événement(s) ajouté(s), 0 déjà présent(s) laissé(s) de côté.\n");
        EXPECT_EQ(shown(read_events()),
                  shown({event(5, 3, 2026, "Réunion"), event(1, 4, 2026, "Bon")}));
    }
}

TEST_F(ImportExportTest, RefusesWhenTheTableWouldExceed1000Events) {
    write_pair(std::vector<EventRecord>(998, event(1, 1, 2026, "Plein")));
    // Three new events where 1000 - 998 = 2 places are left: one too many.
    write_text("n.csv", "date,texte\r\n01/02/2026,Un\r\n02/02/2026,Deux\r\n03/02/2026,Trois\r\n");
    const auto before = pair_bytes();
    const auto r = run({"import", folder.file("n.csv"), "--date", "1/3/2026"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("plus de 2 événements nouveaux, mais la table n'a de place que pour 2"),
              std::string::npos)
        << r.err;
    // The two events that would have fitted are not added either: an import goes in whole or not
    // at all.
    EXPECT_EQ(pair_bytes(), before);
}

TEST_F(ImportExportTest, RefusesWhileTheDiaryRunsInTheFolder) {
    write_pair({event(5, 3, 2026, "Réunion")});
    write_text("n.csv", "date,texte\r\n24/12/2026,Réveillon\r\n");
    const auto before = pair_bytes();
    const auto lock = InstanceLock::acquire(folder.path());
    ASSERT_TRUE(lock);
    // The loop swaps the last argument, so the first run is a real import and the second a trial
    // one. Both are refused while the lock is held.
    for (const char* dry : {"--date=1/3/2026", "--essai"}) {
        const auto r = run({"import", folder.file("n.csv"), dry});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("quovarin est lancé dans le dossier"), std::string::npos) << r.err;
    }
    EXPECT_EQ(pair_bytes(), before);
}

TEST_F(ImportExportTest, DamagedOrMissingDataFilesAreNamed) {
    // Has to come before write_pair(), since it needs a folder without the pair.
    const auto missing = run({"agenda"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("impossible d'ouvrir quovarin.don et quovarin.idx dans le dossier"),
              std::string::npos)
        << missing.err;

    write_pair({event(5, 3, 2026, "Réunion")});
    auto index = folder.read("quovarin.idx");
    // The index begins with the number of events, low byte first: 0x07D0 = 2000, twice what the
    // table can hold. The rest of the file is left as it was.
    index[0] = 0xD0;  // 2000 events announced
    index[1] = 0x07;
    folder.write("quovarin.idx", index);
    write_text("n.csv", "date,texte\r\n24/12/2026,Réveillon\r\n");
    const auto before = pair_bytes();
    // Reading and writing commands alike must refuse the count and name the file, the folder and
    // the number found, so that the user knows which file is damaged.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"agenda"}, {"export"}, {"import", folder.file("n.csv")}}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("quovarin.idx dans le dossier « " + folder.path() +
                             " » endommagé : 2000 événements annoncés"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_EQ(pair_bytes(), before);
}

TEST_F(ImportExportTest, ExportNeverWritesOverTheDiarysFiles) {
    write_pair({event(5, 3, 2026, "Réunion")});
    ASSERT_EQ(::symlink("quovarin.don", folder.file("lien.ics").c_str()), 0);
    // Another diary, whose data file is reached through a link, and a third
    // folder with a link to it.
    const std::string other = folder.file("autre"), third = folder.file("tiers");
    ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(third.c_str(), 0700), 0);
    test::write_pair(other, {event(6, 3, 2026, "Ailleurs")});
    ASSERT_EQ(::rename((other + "/quovarin.don").c_str(), (other + "/donnees.bin").c_str()), 0);
    ASSERT_EQ(::symlink("donnees.bin", (other + "/quovarin.don").c_str()), 0);
    ASSERT_EQ(::symlink((other + "/quovarin.idx").c_str(), (third + "/lien.ics").c_str()), 0);
    const auto before = pair_bytes();
    const auto other_before = folder.read("autre/donnees.bin");
    for (const std::string& out :
         {folder.file("quovarin.don"), folder.file("quovarin.idx"),
          folder.path() + "/./quovarin.don", folder.file("lien.ics"), folder.file("quovarin.don~"),
          folder.file("quovarin.idx~"), folder.file(".quovarin.don.commit"),
          other + "/quovarin.don", other + "/quovarin.idx~", other + "/donnees.bin",
          other + "/.donnees.bin.commit", third + "/lien.ics", third + "/quovarin.don",
          third + "/../autre/./quovarin.idx"}) {
        const auto r = run({"export", "--sortie", out});
        EXPECT_EQ(r.status, 1) << out;
        EXPECT_NE(r.err.find("est un fichier du journal"), std::string::npos) << r.err;
    }
    EXPECT_EQ(pair_bytes(), before);
    EXPECT_EQ(folder.read("autre/donnees.bin"), other_before);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"autre", "lien.ics", "quovarin.don",
                                                        "quovarin.idx", "tiers"}));
}

TEST_F(ImportExportTest, ExportReplacesItsFileWholeAndLeavesNoTemporary) {
    write_pair({event(5, 3, 2026, "Réunion")});
    write_text("agenda.ics", "ancien");
    // Set explicitly, so that the check below does not depend on the umask of whoever runs the
    // tests.
    ASSERT_EQ(::chmod(folder.file("agenda.ics").c_str(), 0640), 0);
    const auto r = run({"export", "--sortie", folder.file("agenda.ics")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(read_text("agenda.ics").starts_with("BEGIN:VCALENDAR\r\n"));
    struct stat st;
    ASSERT_EQ(::stat(folder.file("agenda.ics").c_str(), &st), 0);
    // The mask removes the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
    // The full list of names: a temporary file left behind, or a "~" copy of the replaced export,
    // would show up here.
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"agenda.ics", "quovarin.don", "quovarin.idx"}));
}

TEST_F(ImportExportTest, ImportKeepsThePairItReplacesAsCopies) {
    write_pair({event(5, 3, 2026, "Réunion")});
    // Read before the import, which replaces both files; the copies must hold these old bytes.
    const auto data = folder.read("quovarin.don");
    const auto index = folder.read("quovarin.idx");
    write_text("n.csv", "date,texte\r\n24/12/2026,Réveillon\r\n");
    const auto r = run({"import", folder.file("n.csv"), "--date", "1/3/2026"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(folder.read("quovarin.don~"), data);
    EXPECT_EQ(folder.read("quovarin.idx~"), index);
    EXPECT_EQ(read_events().size(), 2u);
}

// Hostile files are refused before they cost time or memory, with the limit
// named, and both files stay byte for byte.
TEST_F(ImportExportTest, HostileFilesAreRefusedByTheirLimits) {
    write_pair(std::vector<EventRecord>(998, event(1, 1, 2026, "Plein")));
    const auto before = pair_bytes();
    auto calendar = [](const std::string& events) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n";
    };
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "BEGIN:VEVENT\r\nUID:" + std::to_string(i) +
                "\r\nDTSTART;VALUE=DATE:20260101\r\nSUMMARY:E" + std::to_string(i) +
                "\r\nEND:VEVENT\r\n";
    // A first date cancelled and a rule that never comes back: the whole
    // century is searched for each.
    std::string endless;
    for (int i = 0; i < 100; ++i)
        endless +=
            "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:19000101\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\r\n"
            "EXDATE;VALUE=DATE:19000101\r\nSUMMARY:E\r\nEND:VEVENT\r\n";
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"endless.ics", calendar(endless),
         "répétitions trop longues à parcourir (plus de 2 000 000 jours examinés"},
        {"many.ics", calendar(many),
         "plus de 2 événements nouveaux, mais la table n'a de place que pour 2"},
        {"line.csv", "date,texte\r\n01/01/2026,\"" + std::string(2 << 20, 'x') + "\"\r\n",
         "ligne 2 : ligne de plus de 1 Mio (1 048 576 octets)"},
        {"huge.csv", "date,texte\r\n" + std::string(17 << 20, ' '),
         "dépasse 16 Mio (16 777 216 octets)"},
        {"huge.ics", calendar(std::string(17 << 20, '\n')), "dépasse 16 Mio (16 777 216 octets)"},
    };
    for (const auto& c : cases) {
        write_text(c.name, c.text);
        const auto r = run({"import", folder.file(c.name), "--date", "1/3/2026"});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    }
    EXPECT_EQ(pair_bytes(), before);
}

// An inline attachment of 800 KiB base64 makes one line of over 1 MiB once
// unfolded: that property is left out, the event is kept.
TEST_F(ImportExportTest, LongPropertyIsLeftOutNotItsEvent) {
    write_pair({});
    std::string attachment = "ATTACH;ENCODING=BASE64;VALUE=BINARY:";
    for (int i = 0; i < 15000; ++i) attachment += std::string(74, 'A') + "\r\n ";
    write_text("kine.ics",
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:kine\r\n"
               "DTSTART;VALUE=DATE:20260310\r\n" +
                   attachment + "AAAA\r\nSUMMARY:Kiné\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const auto r = run({"import", folder.file("kine.ics"), "--date", "1/3/2026"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("UID kine : la propriété ATTACH de la ligne 6 dépasse 1 Mio "
                         "(1 048 576 octets), laissée de côté"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("1 événement(s) ajouté(s)"), std::string::npos) << r.out;
}

TEST_F(ImportExportTest, ManyCopiesOfOneEventAreCountedInLinearTime) {
    write_pair({event(1, 1, 2026, "E")});
    std::string text = "date,texte\r\n";
    // Comparing each row with all the others would take about 100000 × 100000 steps. No time is
    // measured here, so a slower method would show in the duration of the test and not as a
    // failure.
    for (int i = 0; i < 100000; ++i) text += "01/01/2026,E\r\n";
    write_text("copies.csv", text);
    const auto r = run({"import", folder.file("copies.csv"), "--date", "1/3/2026"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Far more rows than the table has places, and still accepted: the limit of 1000 concerns
    // events to be added, and here there are none.
    EXPECT_EQ(r.out, "0 événement(s) ajouté(s), 100000 déjà présent(s) laissé(s) de côté.\n");
}

}  // namespace
}  // namespace qv

// ajouter, liste, chercher and supprimer as a script runs them: each command
// line with the diary before and after, record by record, and its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "dates/feasts.h"
#include "store/files.h"
#include "store/instance_lock.h"
#include "store/record_printer.h"
#include "support/child_process.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::event;

// Takes the setter as a parameter so that one helper serves Easter and Pentecost. The setter fills
// the blank record for the given year: set_easter with 2026 gives 5 April.
EventRecord feast(void (*set)(EventRecord&, int), int year) {
    EventRecord e;
    set(e, year);
    return e;
}

// Slots as a sorted table numbers them.
std::vector<EventRecord> numbered(std::vector<EventRecord> events) {
    // Index 0 becomes slot 1, in step with ToolTest::read_events, which walks the table from 1.
    for (std::size_t i = 0; i < events.size(); ++i)
        events[i].slot = static_cast<std::int16_t>(i + 1);
    return events;
}

// In date order, as the diary keeps them on 24/12/2026 (15 days ahead, 7 overdue).
const EventRecord zoe = event(5, 1, 2026, "* Anniversaire de Zoé");
// 2026 has no 29 February, and the record keeps the day as given. Listings move it to 1 March in
// common years and leave it on the 29th in leap years.
const EventRecord leap_birthday = event(29, 2, 2026, "* Né un 29 février");
const EventRecord easter = feast(set_easter, 2026);
const EventRecord christmas = event(25, 12, 2026, "Noël en famille");
const EventRecord new_year_eve = event(31, 12, 2026, "Réveillon chez Noé");
// A dated event on a real 29 February, to set beside leap_birthday: in 2028 both fall on the same
// day.
const EventRecord leap_day = event(29, 2, 2028, "Bissextile");
// Defined after the records it copies, because objects at namespace scope in one file are built in
// the order of their definitions. The order of the list counts too: results are compared position
// by position, so an added event must be expected exactly where its date puts it.
const std::vector<EventRecord> diary = {zoe,       leap_birthday, easter,
                                        christmas, new_year_eve,  leap_day};

// One command line and all that it must leave behind. In the cases below, status 0 is success, 1 a
// request that was understood but found nothing or was refused, and 2 a command line that cannot
// be used, such as one with a missing text or an impossible date.
struct VerbCase {
    const char* what;
    std::vector<std::string> args;  // today is 24/12/2026 unless --date says otherwise
    int status;
    std::string out;
    std::string err;                                // found in standard error; empty: nothing there
    std::optional<std::vector<EventRecord>> after;  // none: both files byte for byte as before
};

class EventVerbsTest : public test::ToolTest {
  protected:
    // Runs one case from a diary written afresh, so cases do not see each other's changes and may
    // stand in any order. The second parameter replaces the starting diary, as the full table
    // needs.
    void check(const VerbCase& c, const std::vector<EventRecord>& before = diary) {
        SCOPED_TRACE(c.what);
        write_pair(before);
        // Taken after the pair is written and before the command runs; it is the reference for
        // cases that must change nothing.
        const auto bytes = pair_bytes();
        std::vector<std::string> args = c.args;
        // The day is fixed so that day counts and default years do not depend on when the tests
        // run. A case that gives its own --date keeps it. The option goes last, after any words of
        // the event's text, and must not end up in that text.
        if (std::find(args.begin(), args.end(), "--date") == args.end())
            args.insert(args.end(), {"--date", "24/12/2026"});
        const auto r = run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        // An empty err demands silence. Otherwise a fragment is enough, so the cases need not
        // repeat the whole message.
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        }
        // With an expected diary the records are read back and compared, slots included. Without
        // one the files' bytes are compared, which also catches a rewrite that would read back as
        // the same events.
        if (c.after) {
            EXPECT_EQ(read_events(), numbered(*c.after));
        } else {
            EXPECT_EQ(pair_bytes(), bytes);
        }
    }
};

TEST_F(EventVerbsTest, AjouterTakesAnEventByTheRulesOfTheEntryDialogue) {
    const std::string long_text(70, 'L');
    // What must remain of the 70 letters: the first 56.
    EventRecord cut = event(2, 1, 2027, std::string(56, 'L'));
    // Stored as 31/4 although April has 30 days. The weekday printed for it, Saturday, is that of
    // 1 May 2027, the day it falls on.
    EventRecord run_on = event(31, 4, 2027, "Réunion");
    // A date without a year is completed according to the text. "14/07" with a starred text takes
    // the current year, 2026, although that day is past; "01/01" with a plain text takes the next
    // such day, in 2027. "-3" must be read as a day count and not as an option: 24 December less 3
    // is the 21st. Adding Easter to a diary that has it already gives two equal records, as no
    // duplicate is refused.
    const VerbCase cases[] = {
        {"dated",
         {"ajouter", "14/07/2027", "Fête", "nationale"},
         0,
         "Ajouté : 14/ 7/2027 Me Fête nationale\n",
         "",
         std::vector{zoe, leap_birthday, easter, christmas, new_year_eve,
                     event(14, 7, 2027, "Fête nationale"), leap_day}},
        {"ISO date",
         {"ajouter", "2027-07-14", "Fête"},
         0,
         "Ajouté : 14/ 7/2027 Me Fête\n",
         "",
         std::vector{zoe, leap_birthday, easter, christmas, new_year_eve,
                     event(14, 7, 2027, "Fête"), leap_day}},
        {"anniversary: day and month are enough, the year is this year's",
         {"ajouter", "14/07", "* Bastille"},
         0,
         "Ajouté : 14/ 7/2026 Ma * Bastille\n",
         "",
         std::vector{zoe, leap_birthday, easter, event(14, 7, 2026, "* Bastille"), christmas,
                     new_year_eve, leap_day}},
        {"feast named in any case, no date asked",
         {"ajouter", "pentecote"},
         0,
         "Ajouté : 24/ 5/2026 Di * Jour de la Pentecôte\n",
         "",
         std::vector{zoe, leap_birthday, easter, feast(set_pentecost, 2026), christmas,
                     new_year_eve, leap_day}},
        {"feast with a date: the date is not the feast's",
         {"ajouter", "01/01/2027", "PAQUES"},
         0,
         "Ajouté :  5/ 4/2026 Di * Jour de Pâques\n",
         "la date donnée est ignorée",
         std::vector{zoe, leap_birthday, easter, easter, christmas, new_year_eve, leap_day}},
        {"Pâques with its accent is an ordinary text",
         {"ajouter", "Pâques"},
         2,
         "",
         "ajouter attend d'abord la date",
         std::nullopt},
        {"a day past the month's end is kept as typed and noted",
         {"ajouter", "31/04/2027", "Réunion"},
         0,
         "Ajouté : 31/ 4/2027 Sa Réunion\n",
         "31/04/2027 n'existe pas : l'événement tombe le 01/05/2027",
         std::vector{zoe, leap_birthday, easter, christmas, new_year_eve, run_on, leap_day}},
        {"long text cut to 56 characters, with a note",
         {"ajouter", "02/01/2027", long_text},
         0,
         "Ajouté :  2/ 1/2027 Sa " + std::string(56, 'L') + "\n",
         "texte coupé à 56 caractères",
         std::vector{zoe, leap_birthday, easter, christmas, new_year_eve, cut, leap_day}},
        {"year before 1900",
         {"ajouter", "01/01/1899", "Trop tôt"},
         2,
         "",
         "hors de 1900 à 2099",
         std::nullopt},
        {"day 32",
         {"ajouter", "32/01/2027", "x"},
         2,
         "",
         "date « 32/01/2027 » impossible",
         std::nullopt},
        {"a dated event's JJ/MM is its next date",
         {"ajouter", "01/01", "Sans année"},
         0,
         "Ajouté :  1/ 1/2027 Ve Sans année\n",
         "",
         std::vector{zoe, leap_birthday, easter, christmas, new_year_eve,
                     event(1, 1, 2027, "Sans année"), leap_day}},
        {"date words count from --date",
         {"ajouter", "Après-Demain", "Lendemain de Noël"},
         0,
         "Ajouté : 26/12/2026 Sa Lendemain de Noël\n",
         "",
         std::vector{zoe, leap_birthday, easter, christmas,
                     event(26, 12, 2026, "Lendemain de Noël"), new_year_eve, leap_day}},
        {"a day count before today",
         {"ajouter", "-3", "Passé"},
         0,
         "Ajouté : 21/12/2026 Lu Passé\n",
         "",
         std::vector{zoe, leap_birthday, easter, event(21, 12, 2026, "Passé"), christmas,
                     new_year_eve, leap_day}},
        {"a date and no text",
         {"ajouter", "01/01/2027"},
         2,
         "",
         "un texte après la date",
         std::nullopt},
        {"--essai shows the record and changes nothing",
         {"ajouter", "--essai", "14/07/2027", "Fête"},
         0,
         "Essai : serait ajouté : 14/ 7/2027 Me Fête ; rien n'est modifié.\n",
         "",
         std::nullopt},
    };
    for (const VerbCase& c : cases) check(c);
}

TEST_F(EventVerbsTest, AjouterRefusesAFullTable) {
    std::vector<EventRecord> full;
    // Real dates throughout: days run from 1 to 28 and each month takes 84 events, three rounds of
    // 28. The thousandth, i = 999, is 20 December.
    for (int i = 0; i < MAX_EVENTS; ++i) full.push_back(event(1 + i % 28, 1 + i / 84, 2027, "x"));
    // The refusal must leave both files as they were, hence no expected diary.
    check({"1000 events",
           {"ajouter", "14/07/2027", "Fête"},
           1,
           "",
           "table complète : 1000 événements ; supprimez-en un",
           std::nullopt},
          full);
}

TEST_F(EventVerbsTest, ListeShowsEveryDateOfTheRangeInDateOrder) {
    // Day counts start from --date and not from --de: from 24/12/2026 to 1/3/2027 is 7 + 31 + 28 +
    // 1 = 67. Anniversaries and feasts appear once for each year in which the range holds their
    // date, so the range from April 2026 to December 2027 shows Easter twice, at 5/4/2026 and
    // 28/3/2027. The count column is as wide as its longest number, which is why 263 pushes the
    // other counts to the right.
    const VerbCase cases[] = {
        {"default: today and the 30 days after; anniversaries at next year's date",
         {"liste"},
         0,
         "25/12/2026 Ve  1 à venir     Noël en famille\n"
         "31/12/2026 Je  7 à venir     Réveillon chez Noé\n"
         " 5/ 1/2027 Ma 12 à venir     * Anniversaire de Zoé\n",
         "",
         std::nullopt},
        {"a 29 February anniversary runs on to 1 March in a common year",
         {"liste", "--de", "28/02/2027", "--a", "01/03/2027"},
         0,
         " 1/ 3/2027 Lu 67 plus tard   * Né un 29 février\n",
         "",
         std::nullopt},
        {"and falls on 29 February in a leap year, beside a dated event of that day",
         {"liste", "--de", "28/02/2028", "--a", "01/03/2028", "--format", "tsv"},
         0,
         "2028-02-29\t432\tplus tard\t* Né un 29 février\n"
         "2028-02-29\t432\tplus tard\tBissextile\n",
         "",
         std::nullopt},
        {"past events, feasts at each year's date, counts in one column",
         {"liste", "--de", "01/04/2026", "--a", "31/12/2027", "--format", "text"},
         0,
         " 5/ 4/2026 Di 263 passé       * Jour de Pâques\n"
         "25/12/2026 Ve   1 à venir     Noël en famille\n"
         "31/12/2026 Je   7 à venir     Réveillon chez Noé\n"
         " 5/ 1/2027 Ma  12 à venir     * Anniversaire de Zoé\n"
         " 1/ 3/2027 Lu  67 plus tard   * Né un 29 février\n"
         "28/ 3/2027 Di  94 plus tard   * Jour de Pâques\n",
         "",
         std::nullopt},
        {"an empty range prints nothing", {"liste", "--de", "01/06/2027"}, 0, "", "", std::nullopt},
        {"--a before --de",
         {"liste", "--de", "02/01/2027", "--a", "01/01/2027"},
         2,
         "",
         "--a 01/01/2027 vient avant le premier jour 02/01/2027",
         std::nullopt},
    };
    for (const VerbCase& c : cases) check(c);
}

TEST_F(EventVerbsTest, ChercherFindsEveryWordWhateverItsCaseAndAccents) {
    // Words match inside longer ones once case and accents are set aside: "noé" is found in "Noël"
    // and "Noé", but "noel" in "Noël" alone. All the words must be in the same event: "famille"
    // and "zoé" each occur in the diary, yet together they find nothing. A lone space counts as no
    // word, which is a usage error and not an empty result.
    const VerbCase cases[] = {
        {"noel finds Noël, not Noé",
         {"chercher", "NOEL"},
         0,
         "25/12/2026 Ve  1 à venir     Noël en famille\n",
         "",
         std::nullopt},
        {"a shorter word finds both",
         {"chercher", "noé"},
         0,
         "25/12/2026 Ve  1 à venir     Noël en famille\n"
         "31/12/2026 Je  7 à venir     Réveillon chez Noé\n",
         "",
         std::nullopt},
        {"every word, in any order; an anniversary at its nearest date",
         {"chercher", "ZOE anniversaire"},
         0,
         " 5/ 1/2027 Ma 12 à venir     * Anniversaire de Zoé\n",
         "",
         std::nullopt},
        {"still overdue: this year's date",
         {"chercher", "noel", "--date", "28/12/2026"},
         0,
         "25/12/2026 Ve  3 en retard   Noël en famille\n",
         "",
         std::nullopt},
        {"nothing found: status 1, as grep",
         {"chercher", "famille", "zoé"},
         1,
         "",
         "",
         std::nullopt},
        {"no word", {"chercher", " "}, 2, "", "chercher attend au moins un mot", std::nullopt},
    };
    for (const VerbCase& c : cases) check(c);
}

TEST_F(EventVerbsTest, SupprimerDeletesWhatItIsToldAndRenumbers) {
    // --jour and --texte narrow the choice together, and more than one match needs --tous, which
    // is no choice by itself. The day is compared with the date on which an event falls in that
    // year: 01/03/2031 finds the birthday of 29 February, and 28/03/2027 finds Easter although its
    // record says 5/4/2026. The output shows the stored date, so Zoé's anniversary appears under
    // 2026 here and under 2027 in a search.
    const VerbCase cases[] = {
        {"one match by its words",
         {"supprimer", "--texte", "zoé"},
         0,
         "1 événement(s) supprimé(s) :\n 5/ 1/2026 Lu * Anniversaire de Zoé\n",
         "",
         std::vector{leap_birthday, easter, christmas, new_year_eve, leap_day}},
        {"several matches are refused and shown",
         {"supprimer", "--texte", "noe"},
         1,
         "",
         "2 événements correspondent ; précisez --jour ou --texte, ou ajoutez --tous pour les "
         "supprimer tous ; rien n'a été supprimé :\n"
         "  25/12/2026 Ve Noël en famille\n"
         "  31/12/2026 Je Réveillon chez Noé\n",
         std::nullopt},
        {"--tous deletes them all",
         {"supprimer", "--texte", "noe", "--tous"},
         0,
         "2 événement(s) supprimé(s) :\n"
         "25/12/2026 Ve Noël en famille\n"
         "31/12/2026 Je Réveillon chez Noé\n",
         "",
         std::vector{zoe, leap_birthday, easter, leap_day}},
        {"--essai changes nothing",
         {"supprimer", "--texte", "noe", "--tous", "--essai"},
         0,
         "Essai : 2 événement(s) seraient supprimés ; rien n'est modifié.\n"
         "25/12/2026 Ve Noël en famille\n"
         "31/12/2026 Je Réveillon chez Noé\n",
         "",
         std::nullopt},
        {"date and words together",
         {"supprimer", "--jour", "31/12/2026", "--texte", "noe"},
         0,
         "1 événement(s) supprimé(s) :\n31/12/2026 Je Réveillon chez Noé\n",
         "",
         std::vector{zoe, leap_birthday, easter, christmas, leap_day}},
        {"an anniversary falls on its day in any year, 29/02 on 1 March",
         {"supprimer", "--jour", "01/03/2031"},
         0,
         "1 événement(s) supprimé(s) :\n29/ 2/2026 Di * Né un 29 février\n",
         "",
         std::vector{zoe, easter, christmas, new_year_eve, leap_day}},
        {"a feast on its date of that year",
         {"supprimer", "--jour", "28/03/2027"},
         0,
         "1 événement(s) supprimé(s) :\n 5/ 4/2026 Di * Jour de Pâques\n",
         "",
         std::vector{zoe, leap_birthday, christmas, new_year_eve, leap_day}},
        {"nothing matches",
         {"supprimer", "--texte", "absent"},
         1,
         "",
         "aucun événement ne correspond ; rien n'a été supprimé",
         std::nullopt},
        {"nothing chosen",
         {"supprimer", "--tous"},
         2,
         "",
         "supprimer attend --jour JJ/MM/AAAA, --texte MOTS ou les deux",
         std::nullopt},
    };
    for (const VerbCase& c : cases) check(c);
}

TEST_F(EventVerbsTest, ModifierCorrectsOneEvent) {
    // Exactly one event must match, and here the refusal does not offer --tous. A new day without
    // a year keeps an anniversary in its stored year: "06/01" gives 6/1/2026, not the next 6
    // January. A new day given to a feast is ignored with a note; nothing is then left to change,
    // so the command succeeds and the files stay byte for byte the same.
    const VerbCase cases[] = {
        {"a new day",
         {"modifier", "--texte", "réveillon", "--jour-nouveau", "30/12/2026"},
         0,
         "Modifié : 31/12/2026 Je Réveillon chez Noé\n  devient : 30/12/2026 Me Réveillon chez "
         "Noé\n",
         "",
         std::vector{zoe, leap_birthday, easter, christmas,
                     event(30, 12, 2026, "Réveillon chez Noé"), leap_day}},
        {"a new text and day of an anniversary, which keeps this year",
         {"modifier", "--jour", "05/01/2027", "--texte-nouveau", "* Fête de Zoé", "--jour-nouveau",
          "06/01"},
         0,
         "Modifié :  5/ 1/2026 Lu * Anniversaire de Zoé\n  devient :  6/ 1/2026 Ma * Fête de "
         "Zoé\n",
         "",
         std::vector{event(6, 1, 2026, "* Fête de Zoé"), leap_birthday, easter, christmas,
                     new_year_eve, leap_day}},
        {"--essai changes nothing",
         {"modifier", "--texte", "noël", "--texte-nouveau", "Noël chez Léa", "--essai"},
         0,
         "Essai : serait modifié : 25/12/2026 Ve Noël en famille\n  devient : 25/12/2026 Ve Noël "
         "chez Léa\nrien n'est modifié.\n",
         "",
         std::nullopt},
        {"a feast keeps its date",
         {"modifier", "--texte", "pâques", "--jour-nouveau", "06/04/2027"},
         0,
         "Déjà ainsi :  5/ 4/2026 Di * Jour de Pâques ; rien n'a été modifié.\n",
         "une fête mobile prend sa date de l'année : la date donnée est ignorée",
         std::nullopt},
        {"several matches are refused and shown",
         {"modifier", "--texte", "noe", "--jour-nouveau", "demain"},
         1,
         "",
         "2 événements correspondent ; précisez --jour ou --texte ; rien n'a été modifié :\n"
         "  25/12/2026 Ve Noël en famille\n"
         "  31/12/2026 Je Réveillon chez Noé\n",
         std::nullopt},
        {"nothing to change to",
         {"modifier", "--texte", "zoé"},
         2,
         "",
         "modifier attend --jour-nouveau JOUR, --texte-nouveau TEXTE ou les deux",
         std::nullopt},
        {"nothing chosen",
         {"modifier", "--texte-nouveau", "x"},
         2,
         "",
         "modifier attend --jour JJ/MM/AAAA, --texte MOTS ou les deux",
         std::nullopt},
    };
    for (const VerbCase& c : cases) check(c);
}

// All three verbs that change the diary must leave the previous pair beside the new one, under the
// same names with "~" added.
TEST_F(EventVerbsTest, ChangesKeepTheOldPairAsCopies) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ajouter", "14/07/2027", "Fête"},
          std::vector<std::string>{"supprimer", "--texte", "zoé"},
          std::vector<std::string>{"modifier", "--texte", "zoé", "--texte-nouveau", "* Zoé"}}) {
        SCOPED_TRACE(args[0]);
        write_pair(diary);
        // Read before the command runs, since the run replaces both files.
        const auto data = folder.read(kDataFileName);
        const auto index = folder.read(kIndexFileName);
        ASSERT_EQ(run(args).status, 0);
        EXPECT_EQ(folder.read(std::string(kDataFileName) + "~"), data);
        EXPECT_EQ(folder.read(std::string(kIndexFileName) + "~"), index);
    }
}

TEST_F(EventVerbsTest, ChangesAreRefusedWhileTheDiaryRuns) {
    write_pair(diary);
    const auto before = pair_bytes();
    // The test takes the diary's own lock on the folder and keeps it in a variable, so that it is
    // held through all the runs below.
    const auto lock = InstanceLock::acquire(folder.path());
    // Without the lock the commands would have no reason to refuse, so the test stops here.
    ASSERT_TRUE(lock);
    // The trial run is refused as well, although it would write nothing.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ajouter", "14/07/2027", "Fête"},
          std::vector<std::string>{"supprimer", "--texte", "zoé"},
          std::vector<std::string>{"supprimer", "--texte", "zoé", "--essai"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("quovarin est lancé dans le dossier"), std::string::npos) << r.err;
    }
    // Readers never need the lock.
    EXPECT_EQ(run({"liste", "--date", "24/12/2026"}).status, 0);
    // Covers the three refusals and the listing together.
    EXPECT_EQ(pair_bytes(), before);
}

TEST_F(EventVerbsTest, ColoursOnlyTheCriticalWindowOnATerminal) {
    write_pair(diary);
    // The range ends on 26 December and so holds one event far outside the window, Easter, 263
    // days past, and one inside it, Christmas, a day ahead. The first must come out plain even on
    // a terminal.
    const auto r =
        run({"liste", "--date", "24/12/2026", "--de", "01/04/2026", "--a", "26/12/2026"}, "", true);
    EXPECT_EQ(r.out,
              " 5/ 4/2026 Di 263 passé       * Jour de Pâques\n"
              "\x1b[30;45m25/12/2026 Ve   1 à venir     Noël en famille\x1b[0m\n");
}

// The JSON read back by Python's own parser.
TEST_F(EventVerbsTest, JsonIsWhatARealParserReads) {
    if (std::system("python3 -c 'import json' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
    // Quotes and a backslash to escape; a control byte that the diary shows as a glyph.
    EventRecord quoting = event(23, 12, 2026, "Dit \"oui\" \\ à Zoé");
    // Added after event() has built the text, so the byte goes into the record as it is. JSON
    // allows no raw control character in a string, and Python's parser would reject one; the
    // output must hold the glyph "←" instead.
    quoting.text += '\x1b';
    write_pair({quoting, zoe, easter, event(31, 4, 2027, "Fin d'avril")});
    // The expected text is what the Python loop prints, so None stands for a JSON null: the
    // urgency of events outside the window, such as those 94 and 128 days ahead. Overdue days are
    // negative here, where the text listing prints a plain number and a word. 31/4/2027 comes out
    // as the day it falls on, 2027-05-01. A search that finds nothing returns 1 but must still
    // print JSON that parses, with no element in it.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string decoded;
    } cases[] = {
        {{"liste", "--de", "20/12/2026", "--a", "01/05/2027", "--format", "json"},
         0,
         "2026-12-23|Dit \"oui\" \\ à Zoé←|dated|-1|overdue\n"
         "2027-01-05|* Anniversaire de Zoé|anniversary|12|coming\n"
         "2027-03-28|* Jour de Pâques|feast|94|None\n"
         "2027-05-01|Fin d'avril|dated|128|None\n"},
        {{"chercher", "zoe", "--format", "json"},
         0,
         "2026-12-23|Dit \"oui\" \\ à Zoé←|dated|-1|overdue\n"
         "2027-01-05|* Anniversaire de Zoé|anniversary|12|coming\n"},
        {{"agenda", "--format", "json", "--avance", "0"},
         0,
         "2026-12-23|Dit \"oui\" \\ à Zoé←|dated|-1|overdue\n"},
        {{"chercher", "absent", "--format", "json"}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--date", "24/12/2026"});
        const auto r = run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Passed through a file so that the quotes and the backslash in the output do not meet the
        // shell.
        write_text("out.json", r.out);
        // The script stands between single quotes for the shell, so its own strings use double
        // quotes.
        const std::string command =
            "python3 -c 'import json, sys\n"
            "for e in json.load(open(sys.argv[1], encoding=\"utf-8\")):\n"
            "    print(e[\"date\"], e[\"text\"], e[\"kind\"], e[\"days\"], e[\"urgency\"], "
            "sep=\"|\")' " +
            folder.file("out.json");
        const auto decoded = test::run_shell(command);
        // Python exits with a failure status when the JSON does not parse, so this check tells
        // broken syntax from wrong values.
        EXPECT_EQ(decoded.status, 0) << r.out;
        EXPECT_EQ(decoded.out, c.decoded) << r.out;
    }
}

}  // namespace
}  // namespace qv

// Files as other programs and spreadsheets write them, and hostile ones: the
// events each must give, or its refusal with both files left byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "dates/feasts.h"
#include "support/scoped_env.h"
#include "text/cp437.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::event;
using test::shown;

EventRecord feast(void (*set)(EventRecord&, int)) {
    EventRecord e;
    set(e, 2026);
    return e;
}

struct Fixture {
    const char* file;
    std::vector<EventRecord> added;  // besides the event already there
    std::vector<std::string> notes;  // parts of standard error, in any order
    const char* refusal = nullptr;   // part of the message; nothing is added then
};

class ImportFixtureTest : public test::ToolTest, public ::testing::WithParamInterface<Fixture> {
  protected:
    // Times are seen in the local zone; the test fixes it.
    void SetUp() override { ::tzset(); }
    void TearDown() override {
        tz_.reset();
        ::tzset();
    }
    std::optional<test::ScopedEnv> tz_{std::in_place, "TZ", "Europe/Paris"};
};

TEST_P(ImportFixtureTest, GivesItsEventsOrItsRefusal) {
    const Fixture& c = GetParam();
    const EventRecord there = event(5, 3, 2026, "Réunion");
    write_pair({there});
    const auto before = pair_bytes();

    const auto r =
        run({"import", std::string(QV_FIXTURES "/tool/import/") + c.file, "--date", "1/3/2026"});
    for (const std::string& n : c.notes) EXPECT_NE(r.err.find(n), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "an escape sequence reached the terminal";
    if (c.refusal) {
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
        EXPECT_EQ(pair_bytes(), before);
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<EventRecord> expected = c.added;
    expected.push_back(there);
    EXPECT_EQ(shown(read_events()), shown(expected)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportFixtureTest,
    ::testing::Values(
        // Our own 29/2 form, another program's, a day kept past February's
        // end, and a dated leap day.
        Fixture{"29-fevrier.ics",
                {event(29, 2, 2026, "* Né un 29 février"), event(29, 2, 2026, "* Bissextile"),
                 event(31, 2, 2026, "* Trente et un février"), event(29, 2, 2024, "Jour en plus")},
                {}},
        // Only the plain yearly rule is an anniversary; the others give their
        // next date from today that EXDATE leaves, or their last, or nothing.
        Fixture{"regles.ics",
                {event(12, 6, 2026, "* Zoé"), event(31, 5, 2026, "Fête des mères"),
                 event(10, 3, 2027, "Biennale"), event(4, 7, 2020, "Kermesse"),
                 event(5, 1, 2027, "Trois fois"), event(9, 3, 2026, "Judo"),
                 // January 31st, then the next month that has a 31st.
                 event(31, 3, 2026, "Loyer"), event(21, 3, 2026, "Stage")},
                {"UID meres@autre : répétition YEARLY non reprise",
                 "UID fini@autre : répétition YEARLY non reprise, seule la date du 04/07/2020 (la "
                 "dernière, toutes sont passées) est importée",
                 "UID judo@autre : répétition WEEKLY non reprise, seule la date du 09/03/2026 (la "
                 "prochaine) est importée",
                 "UID seule@autre : sa seule date est annulée (EXDATE), laissé de côté"}},
        // The words of new-event entry; our own dated Easter is no new feast.
        Fixture{"fetes.csv",
                {feast(set_easter), feast(set_ascension), feast(set_pentecost),
                 event(1, 1, 2026, "Pâques")},
                {}},
        Fixture{"excel-latin1.csv",
                {event(24, 12, 2026, "Réveillon chez Léa"), event(31, 12, 2026, "OEuvre - 10 EUR")},
                {"n'est pas en UTF-8 : lu en Windows-1252",
                 "ligne 3 : caractères remplacés : « OEuvre - 10 EUR »"}},
        Fixture{"mac-cr.csv",
                {event(24, 12, 2026, "Noël"), event(31, 12, 2026, "Saint-Sylvestre")},
                {}},
        Fixture{"utf16.csv", {event(24, 12, 2026, "Noël à Paris")}, {}},
        // One event that cannot be taken leaves the others in.
        Fixture{"uid-echappement.ics", {}, {"UID ?]0;pirate??[31m : date 45/13/2026 impossible"}},
        Fixture{"date-echappement.csv", {}, {"ligne 2 : date « ?]0;pirate? » illisible"}},
        Fixture{"un-mauvais.ics",
                {event(1, 6, 2026, "Bon"), event(2, 6, 2026, "Aussi bon")},
                {"UID sans-date@autre : pas de date de début (DTSTART) lisible, laissé de côté",
                 "UID texte@autre : pas de date de début (DTSTART) lisible, laissé de côté",
                 "UID loin@autre : date 01/01/2150 hors de 1900 à 2099, laissé de côté"}},
        // A byte-order mark and blank lines before the calendar; folds that
        // split characters: still UTF-8.
        Fixture{"bom-pli.ics", {event(10, 4, 2026, "Deuxième événement")}, {}},
        Fixture{"excel-unicode.txt",
                {event(24, 12, 2026, "Noël à Paris"), event(31, 12, 2026, "Réveillon")},
                {}},
        // Each instant on the day it falls on in Paris, whatever names its
        // zone: the file's VTIMEZONE, a Windows name, Sunbird's prefix.
        Fixture{"outlook-zones.ics",
                {event(11, 3, 2026, "Appel avec Seattle"), event(19, 3, 2026, "Appel avec Tokyo"),
                 event(2, 4, 2026, "Sunbird"), event(14, 4, 2026, "Chantier")},
                {}},
        // Where the other calendar shows them: a first occurrence moved, a
        // lone occurrence; what the diary cannot hold is said, event by event.
        Fixture{"series.ics",
                {event(5, 1, 2027, "Cours (déplacé)"), event(20, 3, 2026, "Réunion de chantier"),
                 event(6, 4, 2026, "Stage de voile"), event(9, 5, 2026, "* Baptême de Jules"),
                 event(15, 4, 2026, "Contrôle")},
                {"UID cours@autre : répétition WEEKLY non reprise, seule la date du 05/01/2027 (la "
                 "prochaine) est importée",
                 "UID annule@autre : annulé (STATUS:CANCELLED), laissé de côté",
                 "UID stage@autre : dure 4 jours, seul le premier est importé",
                 "UID bapteme@autre : anniversaire repris sans ses exceptions : dates annulées "
                 "(EXDATE)",
                 "UID dates@autre : série de dates non reprise, seule la date du 15/04/2026 (la "
                 "prochaine) est importée"}}),
    [](const auto& instance) {
        std::string name = instance.param.file;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

}  // namespace
}  // namespace qv

// The sync's rules on a diary and a vdir held in memory: each case starts
// from a diary and vdir already in sync, changes one side or both, syncs, and
// looks at both sides; then a second sync must change nothing.
#include "tool/sync/sync_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "dates/feasts.h"
#include "store/sort.h"
#include "support/events.h"
#include "support/scoped_zone.h"
#include "text/cp437.h"
#include "tool/sync/sync_state.h"

namespace qv {
namespace {

using test::event;

// CivilDate takes day, month, year: this is 1 June 2026. The cases depend on it: the three events
// set up by synced() fall in that same year, and a weekly series starting on Monday 5 January 2026
// has a date exactly on this day.
const CivilDate kToday{1, 6, 2026};

// Builds a calendar file of one event. `start` is glued straight onto DTSTART, so it must bring
// its own separator: ":20260618T093000" for a time, ";VALUE=DATE:20260618" for a whole day.
// `extra` lands inside the event after SUMMARY, and each of its lines must end in CRLF or it would
// run into END:VEVENT.
std::string item(const std::string& uid, const std::string& start, const std::string& summary,
                 const std::string& extra = "") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART" + start + "\r\nSUMMARY:" + summary + "\r\n" +
           extra + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Holds one diary, one vdir and the state that links them. Tests edit `table` and `files`
// directly, then call sync() to work out a plan and carry it out, or plan() to see what remains to
// be done. The unique_ptr makes a World movable but not copyable, so synced() can return one by
// value.
struct World {
    std::unique_ptr<EventTable> table = std::make_unique<EventTable>();
    // File name to content. The map keeps names sorted, so plan() hands the files over in a fixed
    // order, which the tests that look at notes by index count on.
    std::map<std::string, std::string> files;
    SyncState state;
    // Counts the names drawn over the whole life of the World; it is not reset between plans, so a
    // plan that is only looked at uses up names too.
    int uids = 0;

    // Works out a plan without carrying it out: the caller's table, files and state are changed in
    // sync(). The name source divides a rising counter by two, so the draws run u0, u1, u1, u2,
    // u2, and the planner has to cope with a name it has just been given.
    SyncPlan plan(const CivilDate& today = kToday) {
        std::vector<VdirItem> items;
        for (const auto& [name, content] : files) items.push_back({name, content, true, {}});
        return plan_sync({*table, state, items, today, 0,
                          // Each name comes twice, as a random source may repeat itself.
                          [this] { return "u" + std::to_string(++uids / 2); }});
    }
    // Both sides and the state, as a sync that ran to its end leaves them;
    // `keep_state` as one stopped before it wrote the state.
    SyncPlan sync(bool keep_state = false, const CivilDate& today = kToday) {
        // The count is checked before the plan is applied, since final_count starts from the
        // number of events the table holds now. Writes go in before removals, and the state comes
        // last, so leaving that step out gives just what an interruption at that point would
        // leave: both sides new, the state old.
        SyncPlan p = plan(today);
        EXPECT_LE(p.final_count(table->event_count), MAX_EVENTS);
        for (const FileWrite& w : p.written) files[w.name] = w.content;
        for (const FileRemoval& r : p.removed) files.erase(r.name);
        apply_to_table(p, *table);
        if (!keep_state) state = p.state;
        return p;
    }
    // Lists the events as text, sorted so that the order of the table does not matter. The sort
    // compares bytes and the day comes first in the text, so it is not by date: "01/06/2026 Club"
    // stands before "05/04/2026 * Jour de Pâques", and "25/06/2026" after "20/09/2026". Tests that
    // use front(), back() or an index rely on this.
    std::vector<std::string> diary() const {
        std::vector<std::string> out;
        // The table counts its events from 1 to event_count inclusive.
        for (int i = 1; i <= table->event_count; ++i) out.push_back(describe((*table)[i]));
        std::sort(out.begin(), out.end());
        return out;
    }
    void add(const EventRecord& rec) { test::append_event(*table, rec); }
    // Takes out the first event with exactly this text, whatever its date. A feast's text includes
    // its star, as in "* Jour de Pâques". With no match the test is marked as failed but goes on.
    void remove(const std::string& utf8_text) {
        for (int i = 1; i <= table->event_count; ++i) {
            // The table keeps its text in code page 437, so the UTF-8 argument is converted before
            // comparing; otherwise accented texts such as "Kiné" would not be found.
            if ((*table)[i].text == to_cp437(utf8_text)) {
                empty_record((*table)[i], 0);
                // Lowering the count cuts off whichever record stands last, so the sort has to
                // carry the emptied record there first. Without it a live event would be lost and
                // the empty one kept.
                sort_by_day_number(*table);
                --table->event_count;
                return;
            }
        }
        ADD_FAILURE() << "no event " << utf8_text;
    }
    // Finds a file by its whole summary: the CRLF in the search keeps "Dentiste" from matching
    // "Dentiste 10h". A feast is looked up without its star, which the file's SUMMARY does not
    // carry. If several files match, the first by name is returned; if none does, the test fails
    // and gets an empty name.
    std::string file_of(const std::string& utf8_summary) const {
        for (const auto& [name, content] : files)
            if (content.find("SUMMARY:" + utf8_summary + "\r\n") != std::string::npos) return name;
        ADD_FAILURE() << "no file for " << utf8_summary;
        return "";
    }
};

// The file's own bytes when it has no summary.
std::string summary_of(const std::string& content) {
    const auto at = content.find("SUMMARY:");
    if (at == std::string::npos) return content;
    // Skips the 8 characters of "SUMMARY:" and stops before the CRLF. For "SUMMARY:Pain" found at
    // 40, the line end is at 52 and the length is 52 - 40 - 8 = 4.
    return content.substr(at + 8, content.find("\r\n", at) - at - 8);
}

// One entry for each file, duplicates included, so an extra or missing file shows even when its
// text is the same as another's. The sort is by bytes: "garbage" comes after the capitalised
// names.
std::vector<std::string> summaries(const World& w) {
    std::vector<std::string> out;
    for (const auto& [name, content] : w.files) out.push_back(summary_of(content));
    std::sort(out.begin(), out.end());
    return out;
}

// The size of each list in a plan, in a fixed order that the braced values in the tests follow:
// three for the diary (added, replaced, deleted), two for the vdir (written, removed), then
// conflicts. An empty Counts{} means no work on either side. Notes are not counted, so a plan with
// Counts{} may still have something to say.
struct Counts {
    std::size_t added = 0, replaced = 0, deleted = 0, written = 0, removed = 0, conflicts = 0;
    bool operator==(const Counts&) const = default;
};

// Fills the fields by position, so the order here must stay that of the struct's members.
Counts counts(const SyncPlan& p) {
    return {p.added.size(),   p.replaced.size(), p.deleted.size(),
            p.written.size(), p.removed.size(),  p.conflicts.size()};
}

// GoogleTest finds this function by its argument's type and uses it in failure messages, which
// would otherwise show the struct as raw bytes.
void PrintTo(const Counts& c, std::ostream* os) {
    *os << "{added " << c.added << ", replaced " << c.replaced << ", deleted " << c.deleted
        << ", written " << c.written << ", removed " << c.removed << ", conflicts " << c.conflicts
        << "}";
}

// Two events and a feast, synced.
World synced() {
    // The common starting point: three events, three files and a state that ties them, as of
    // kToday. The feast starts as a blank event on 5 April 2026 and set_easter makes it Easter,
    // which falls on that day in 2026.
    World w;
    w.add(event(12, 5, 2026, "Dentiste"));
    w.add(event(20, 9, 2026, "Vendanges"));
    EventRecord easter = event(5, 4, 2026, "");
    set_easter(easter, 2026);
    w.add(easter);
    w.sync();
    return w;
}

// One rule to try: `change` edits a World that synced() has just made, `expected` is the work of
// the first sync after it, and the two lists are what both sides then hold. The lists are compared
// as they stand with sorted ones, so they must be written in byte order.
struct Case {
    const char* name;
    std::function<void(World&)> change;
    Counts expected;
    std::vector<std::string> diary, vdir;  // afterwards, sorted
};

// Built once, on first use, and shared by the two tests that walk through it. A `change` must work
// on the World it is given and keep nothing between calls, as it runs once in each of those tests.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"nothing changed",
         [](World&) {},
         {},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste", "20/09/2026 Vendanges"},
         {"Dentiste", "Jour de Pâques", "Vendanges"}},
        {"new in the diary",
         [](World& w) { w.add(event(1, 1, 2026, "* Jour de l'an")); },
         {0, 0, 0, 1, 0, 0},
         {"01/01/2026 * Jour de l'an", "05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste",
          "20/09/2026 Vendanges"},
         {"Dentiste", "Jour de Pâques", "Jour de l'an", "Vendanges"}},
        {"new in the vdir, a timed event with an alarm",
         [](World& w) {
             // The diary takes the day, 18 June, while the file keeps its time and alarm: one
             // event added, no file written.
             w.files["x.ics"] = item("x@phone", ":20260618T093000", "Cinéma",
                                     "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\n"
                                     "END:VALARM\r\n");
         },
         {1, 0, 0, 0, 0, 0},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste", "18/06/2026 Cinéma",
          "20/09/2026 Vendanges"},
         {"Cinéma", "Dentiste", "Jour de Pâques", "Vendanges"}},
        {"new in the vdir and in the diary alike: one event",
         [](World& w) {
             // Same day and same text on both sides, neither known to the state: the sync ties
             // them to each other, so there is nothing to add and nothing to write.
             w.add(event(18, 6, 2026, "Cinéma"));
             w.files["x.ics"] = item("x", ";VALUE=DATE:20260618", "Cinéma");
         },
         {},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste", "18/06/2026 Cinéma",
          "20/09/2026 Vendanges"},
         {"Cinéma", "Dentiste", "Jour de Pâques", "Vendanges"}},
        {"deleted in the diary",
         [](World& w) { w.remove("Dentiste"); },
         {0, 0, 0, 0, 1, 0},
         {"05/04/2026 * Jour de Pâques", "20/09/2026 Vendanges"},
         {"Jour de Pâques", "Vendanges"}},
        {"file deleted",
         [](World& w) { w.files.erase(w.file_of("Vendanges")); },
         {0, 0, 1, 0, 0, 0},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste"},
         {"Dentiste", "Jour de Pâques"}},
        {"deleted on both sides",
         [](World& w) {
             // The file's name is looked up by its summary, so the test needs the file to be there
             // still; the state alone remembers the pair once both are gone.
             w.files.erase(w.file_of("Vendanges"));
             w.remove("Vendanges");
         },
         {},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste"},
         {"Dentiste", "Jour de Pâques"}},
        {"file changed: the diary takes it, the file stays as it is",
         [](World& w) {
             const std::string name = w.file_of("Dentiste");
             // Dropping the 4 characters of ".ics" from the name gives back the UID, so the file
             // stays the same event with a new day and text. Expected is one replacement in the
             // diary and no write to the vdir.
             w.files[name] =
                 item(name.substr(0, name.size() - 4), ":20260513T100000", "Dentiste 10h");
         },
         {0, 1, 0, 0, 0, 0},
         {"05/04/2026 * Jour de Pâques", "13/05/2026 Dentiste 10h", "20/09/2026 Vendanges"},
         {"Dentiste 10h", "Jour de Pâques", "Vendanges"}},
        {"file changed in what the diary does not hold: nothing to replace",
         [](World& w) { w.files[w.file_of("Dentiste")] += "\r\n"; },
         {},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste", "20/09/2026 Vendanges"},
         {"Dentiste", "Jour de Pâques", "Vendanges"}},
        {"deleted in the diary, changed in the vdir: a conflict, the file's version kept",
         [](World& w) {
             // The new content has another UID, "d", under the old file name. The sync still sees
             // the tied file as changed, hence the conflict, rather than one file gone and an
             // unrelated one come.
             const std::string name = w.file_of("Dentiste");
             w.files[name] = item("d", ";VALUE=DATE:20260512", "Dentiste annulé ?");
             w.remove("Dentiste");
         },
         {1, 0, 0, 0, 0, 1},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste annulé ?", "20/09/2026 Vendanges"},
         {"Dentiste annulé ?", "Jour de Pâques", "Vendanges"}},
        {"changed on both sides: both versions on both sides",
         [](World& w) {
             // The server moves the event to the 21st and the diary to the 22nd. The file's
             // version is added to the diary and the diary's is written to a second file, which
             // makes one addition, one write and one conflict.
             const std::string name = w.file_of("Vendanges");
             w.files[name] = item("v", ";VALUE=DATE:20260921", "Vendanges (serveur)");
             w.remove("Vendanges");
             w.add(event(22, 9, 2026, "Vendanges (agenda)"));
         },
         {1, 0, 0, 1, 0, 1},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste", "21/09/2026 Vendanges (serveur)",
          "22/09/2026 Vendanges (agenda)"},
         {"Dentiste", "Jour de Pâques", "Vendanges (agenda)", "Vendanges (serveur)"}},
        {"deleted in the vdir, changed in the diary: told, the diary's version sent",
         [](World& w) {
             // The new event is on the same day with a text close to the old one, so it counts as
             // a change of the deleted event, and its loss in the vdir is a conflict.
             w.files.erase(w.file_of("Dentiste"));
             w.remove("Dentiste");
             w.add(event(12, 5, 2026, "Dentiste à 10h"));
         },
         {0, 0, 0, 1, 0, 1},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste à 10h", "20/09/2026 Vendanges"},
         {"Dentiste à 10h", "Jour de Pâques", "Vendanges"}},
        {"deleted on both sides and an unrelated new event: no conflict",
         [](World& w) {
             // Here both the day and the text differ from the deleted event, so the new one is no
             // version of it: a plain write, with no conflict.
             w.files.erase(w.file_of("Dentiste"));
             w.remove("Dentiste");
             w.add(event(13, 5, 2026, "Coiffeur"));
         },
         {0, 0, 0, 1, 0, 0},
         {"05/04/2026 * Jour de Pâques", "13/05/2026 Coiffeur", "20/09/2026 Vendanges"},
         {"Coiffeur", "Jour de Pâques", "Vendanges"}},
        {"a to-do and a broken file are left alone",
         [](World& w) {
             // Neither file gives an event: one holds a VTODO, the other has no DTSTART and is cut
             // short. Both must still be in the vdir afterwards, which is why their summaries are
             // in the expected list.
             w.files["todo.ics"] =
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:t\r\nSUMMARY:Pain\r\n"
                 "END:VTODO\r\nEND:VCALENDAR\r\n";
             w.files["broken.ics"] = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Sans date\r\n";
         },
         {},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste", "20/09/2026 Vendanges"},
         {"Dentiste", "Jour de Pâques", "Pain", "Sans date", "Vendanges"}},
        {"file changed to what the diary also entered: one event, the old one gone",
         [](World& w) {
             // The changed file matches the event just entered by hand, so the two are tied
             // instead of adding a second "Coiffeur". The file's former event, "Dentiste", then
             // has no file and is the one deletion.
             const std::string name = w.file_of("Dentiste");
             w.files[name] = item("d", ";VALUE=DATE:20260513", "Coiffeur");
             w.add(event(13, 5, 2026, "Coiffeur"));
         },
         {0, 0, 1, 0, 0, 0},
         {"05/04/2026 * Jour de Pâques", "13/05/2026 Coiffeur", "20/09/2026 Vendanges"},
         {"Coiffeur", "Jour de Pâques", "Vendanges"}},
        {"file changed, its old event now another file's: both kept, each tied once",
         [](World& w) {
             // As in the case before, but a second file now holds the former event. "Dentiste" is
             // tied to that file instead of being deleted, so nothing at all is left to do.
             const std::string name = w.file_of("Dentiste");
             w.files[name] = item("d", ";VALUE=DATE:20260513", "Coiffeur");
             w.add(event(13, 5, 2026, "Coiffeur"));
             w.files["autre.ics"] = item("autre", ";VALUE=DATE:20260512", "Dentiste");
         },
         {},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste", "13/05/2026 Coiffeur",
          "20/09/2026 Vendanges"},
         {"Coiffeur", "Dentiste", "Jour de Pâques", "Vendanges"}},
        {"corrected in the diary to another day: its file rewritten in place",
         [](World& w) {
             // The text is the same and the day differs. One write, no removal and still three
             // summaries show that the file was overwritten under its own name; a new name would
             // have left four.
             w.remove("Dentiste");
             w.add(event(13, 5, 2026, "Dentiste"));
         },
         {0, 0, 0, 1, 0, 0},
         {"05/04/2026 * Jour de Pâques", "13/05/2026 Dentiste", "20/09/2026 Vendanges"},
         {"Dentiste", "Jour de Pâques", "Vendanges"}},
        {"corrected in the diary to a text a few characters apart: rewritten in place",
         [](World& w) {
             // The day is the same and the texts are three edits apart: the "s" becomes a space,
             // then "8" and "h" are added.
             w.remove("Vendanges");
             w.add(event(20, 9, 2026, "Vendange 8h"));
         },
         {0, 0, 0, 1, 0, 0},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste", "20/09/2026 Vendange 8h"},
         {"Dentiste", "Jour de Pâques", "Vendange 8h"}},
        {"two possible corrections: the file deleted and both sent, as any new events",
         [](World& w) {
             // Either new event could be the correction of the old one. The sync does not pick:
             // the old file is removed and both events are written, two writes and one removal.
             w.remove("Dentiste");
             w.add(event(13, 5, 2026, "Dentiste"));
             w.add(event(14, 5, 2026, "Dentiste"));
         },
         {0, 0, 0, 2, 1, 0},
         {"05/04/2026 * Jour de Pâques", "13/05/2026 Dentiste", "14/05/2026 Dentiste",
          "20/09/2026 Vendanges"},
         {"Dentiste", "Dentiste", "Jour de Pâques", "Vendanges"}},
        {"an own file made unreadable: the diary's event is kept, the file too",
         [](World& w) { w.files[w.file_of("Dentiste")] = "garbage"; },
         {},
         {"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste", "20/09/2026 Vendanges"},
         {"Jour de Pâques", "Vendanges", "garbage"}},
    };
    return all;
}

// Each case gets a fresh World, so no change carries over to the next. The last check only plans,
// without applying, and proves that the state written by the first sync agrees with both sides.
TEST(SyncPlanTest, EachRuleOnBothSidesThenNothingMoreToDo) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        World w = synced();
        c.change(w);
        const SyncPlan p = w.sync();
        EXPECT_EQ(counts(p), c.expected);
        EXPECT_EQ(w.diary(), c.diary);
        EXPECT_EQ(summaries(w), c.vdir);
        EXPECT_EQ(counts(w.plan()), Counts{}) << "a second sync still has work";
    }
}

// A sync stopped after both sides were written but before its state was:
// the next one must find every event once on both sides.
TEST(SyncPlanTest, ASyncThatLostItsStateConvergesWithoutDuplicates) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        World w = synced();
        c.change(w);
        w.sync(/*keep_state=*/true);
        const auto diary = w.diary();
        const auto vdir = summaries(w);
        const SyncPlan again = w.sync();
        EXPECT_EQ(counts(again), Counts{});
        EXPECT_EQ(w.diary(), diary);
        EXPECT_EQ(summaries(w), vdir);
    }
}

// Two events with the same day and text must be tied to two files separately. If they were told
// apart by their content alone, losing one file would delete both events or neither; here exactly
// one must remain.
TEST(SyncPlanTest, IdenticalEventsGetAFileEachAndGoOneByOne) {
    World w;
    w.add(event(1, 2, 2026, "Pareil"));
    w.add(event(1, 2, 2026, "Pareil"));
    EXPECT_EQ(w.sync().written.size(), 2u);
    w.files.erase(w.files.begin());
    w.sync();
    EXPECT_EQ(w.diary(), (std::vector<std::string>{"01/02/2026 Pareil"}));
    EXPECT_EQ(w.files.size(), 1u);
}

TEST(SyncPlanTest, NewFileNamesAreUnusedUidsOfFileNameCharacters) {
    World w;
    // Takes a name the generator is going to offer. Its first draws are u0, u1, u1, u2, so naming
    // two new files means drawing past u1 both times it comes up.
    w.files["u1.ics"] = item("u1", ";VALUE=DATE:20260301", "Déjà là");
    w.add(event(1, 2, 2026, "Un"));
    w.add(event(2, 2, 2026, "Deux"));
    const SyncPlan p = w.sync();
    ASSERT_EQ(p.written.size(), 2u);
    for (const FileWrite& f : p.written) {
        EXPECT_NE(f.name, "u1.ics");
        // The name without ".ics" must be the UID written inside the file.
        EXPECT_NE(f.content.find("UID:" + f.name.substr(0, f.name.size() - 4) + "\r\n"),
                  std::string::npos);
    }
    // With equal names the second write would overwrite the first in the map, and one event would
    // be left without a file.
    EXPECT_NE(p.written[0].name, p.written[1].name);
}

// Easter is on 5 April in 2026 and on 28 March in 2027. Syncing in June 2027 must rewrite the
// feast's file under the same name, while the diary, which holds the feast and not a fixed day,
// needs no change. The plan for the day after shows that the file is moved once a year, not at
// each sync.
TEST(SyncPlanTest, AFeastsFileTakesTheDateOfANewYear) {
    World w = synced();
    const std::string name = w.file_of("Jour de Pâques");
    const SyncPlan p = w.sync(false, {1, 6, 2027});
    ASSERT_EQ(p.written.size(), 1u);
    EXPECT_EQ(p.written[0].name, name);
    EXPECT_NE(w.files[name].find("DTSTART;VALUE=DATE:20270328"), std::string::npos);
    EXPECT_FALSE(p.diary_changes());
    EXPECT_EQ(counts(w.plan({2, 6, 2027})), Counts{});
}

// The state must remember the content it has reported, not just the name: an unchanged to-do stays
// silent at the second sync, and two extra bytes are enough for it to be named again.
TEST(SyncPlanTest, NonEventsAreReportedOnceAndAgainWhenTheyChange) {
    World w = synced();
    w.files["todo.ics"] =
        "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    EXPECT_EQ(w.sync().notes.size(), 1u);
    EXPECT_TRUE(w.sync().notes.empty());
    w.files["todo.ics"] += "\r\n";
    EXPECT_EQ(w.sync().notes.size(), 1u);
}

// A tied file turned into a to-do is said once, and is no longer the diary's
// to delete; one called off (STATUS:CANCELLED) deletes its event, once.
TEST(SyncPlanTest, ATiedFileThatNoLongerHoldsItsEventIsSaidOnce) {
    // Two tied files lose their event in different ways and are treated differently: the to-do
    // leaves "Dentiste" in the diary, the cancelled one takes "Vendanges" out. Hence one deletion
    // but two notes.
    World w = synced();
    const std::string dentist = w.file_of("Dentiste");
    w.files[dentist] = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    const std::string harvest = w.file_of("Vendanges");
    w.files[harvest] = item(harvest.substr(0, harvest.size() - 4), ";VALUE=DATE:20260920",
                            "Vendanges", "STATUS:CANCELLED\r\n");
    SyncPlan p = w.sync();
    EXPECT_EQ(counts(p), (Counts{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(p.notes.size(), 2u);
    EXPECT_EQ(w.diary(),
              (std::vector<std::string>{"05/04/2026 * Jour de Pâques", "12/05/2026 Dentiste"}));
    p = w.sync();
    // GoogleTest evaluates the streamed p.notes[0] only when the check fails, that is when there
    // is a note, so the index is never used on an empty list.
    EXPECT_TRUE(p.notes.empty()) << p.notes[0];
    EXPECT_EQ(counts(p), Counts{});
    // "Dentiste" is no longer tied to the file that became a to-do, so deleting it in the diary
    // must not remove that file.
    w.remove("Dentiste");
    p = w.sync();
    EXPECT_EQ(counts(p), Counts{});
    EXPECT_TRUE(w.files.count(dentist)) << "the to-do was deleted";
    EXPECT_TRUE(w.files.count(harvest)) << "the cancelled event's file was deleted";
}

// Called off elsewhere while the diary changed it (a deletion and a new
// event): a conflict, both kept.
TEST(SyncPlanTest, CancelledElsewhereAndChangedInTheDiaryKeepsBoth) {
    World w = synced();
    const std::string dentist = w.file_of("Dentiste");
    w.files[dentist] = item(dentist.substr(0, dentist.size() - 4), ";VALUE=DATE:20260512",
                            "Dentiste", "STATUS:CANCELLED\r\n");
    w.remove("Dentiste");
    w.add(event(12, 5, 2026, "Dentiste à 11h"));
    // The event entered on the same day with a close text counts as the diary's change of
    // "Dentiste". It is written to the vdir, and the conflict's message must name the diary's
    // version.
    const SyncPlan p = w.sync();
    EXPECT_EQ(counts(p), (Counts{0, 0, 0, 1, 0, 1}));
    EXPECT_NE(p.conflicts[0].find("Dentiste à 11h"), std::string::npos) << p.conflicts[0];
    EXPECT_TRUE(w.files.count(dentist));
    EXPECT_EQ(counts(w.sync()), Counts{});
}

// A series the diary holds by one date: the event moves on once that date has
// passed, the file left as it is; deleting the diary's copy leaves the file,
// which does not come back until it changes.
TEST(SyncPlanTest, ASeriesIsFollowedAndNeverDeletedBecauseOfTheDiary) {
    // Weekly from Monday 5 January 2026, the series falls on 1 June, 21 weeks later. A date that
    // is today still counts, so the diary first holds 1 June; on 2 June the event is replaced by
    // the one of 8 June, and on 3 June nothing moves.
    World w = synced();
    w.files["club.ics"] = item("club", ";VALUE=DATE:20260105", "Club", "RRULE:FREQ=WEEKLY\r\n");
    const std::string before = w.files["club.ics"];
    SyncPlan p = w.sync();
    EXPECT_EQ(counts(p), (Counts{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w.diary().front(), "01/06/2026 Club");
    p = w.sync(false, {2, 6, 2026});
    EXPECT_EQ(counts(p), (Counts{0, 1, 0, 0, 0, 0}));
    // Index 1, because "08/06/2026" sorts after "05/04/2026" and before "12/05/2026".
    EXPECT_EQ(w.diary()[1], "08/06/2026 Club");
    EXPECT_EQ(counts(w.sync(false, {3, 6, 2026})), Counts{});
    EXPECT_EQ(w.files["club.ics"], before);

    // With an ordinary event this would remove the file. For a series the counts stay at zero and
    // one note says that the file remains. The next sync must be silent too, so the state has to
    // remember the refusal.
    w.remove("Club");
    p = w.sync(false, {3, 6, 2026});
    EXPECT_EQ(counts(p), Counts{});
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_NE(p.notes[0].find("le fichier reste dans le dossier"), std::string::npos);
    EXPECT_EQ(w.files["club.ics"], before);
    p = w.sync(false, {3, 6, 2026});
    EXPECT_EQ(counts(p), Counts{});
    EXPECT_TRUE(p.notes.empty());
    // A new text makes the file news again, so the series comes back into the diary as an added
    // event.
    w.files["club.ics"] =
        item("club", ";VALUE=DATE:20260105", "Club de judo", "RRULE:FREQ=WEEKLY\r\n");
    EXPECT_EQ(counts(w.sync(false, {3, 6, 2026})), (Counts{1, 0, 0, 0, 0, 0}));
}

// Without its state, a sync ties a timed file to its event whatever zone each
// was read in, and a series to its date before today.
TEST(SyncPlanTest, ALostStateDoublesNothing) {
    World w;
    // 23:30 on 10 March in Los Angeles, at UTC-8, is 07:30 UTC on the 11th, so the diary and the
    // file disagree on the day yet mean the same moment. They must be tied as they are, without an
    // addition or a replacement.
    w.add(event(11, 3, 2027, "Vol de nuit"));  // read in Paris: 07:30 UTC
    w.add(event(29, 5, 2026, "Club"));         // last week's date of the series
    w.files["vol.ics"] = item("vol", ";TZID=America/Los_Angeles:20270310T233000", "Vol de nuit");
    // From Friday 1 May the dates run 8, 15, 22, 29 May, then 5 June. The diary's 29 May is
    // recognised as one of them and moved on to 5 June, the first date from today on: this is the
    // one replacement.
    w.files["club.ics"] = item("club", ";VALUE=DATE:20260501", "Club", "RRULE:FREQ=WEEKLY\r\n");
    const SyncPlan p = w.sync();
    EXPECT_EQ(counts(p), (Counts{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(w.diary(), (std::vector<std::string>{"05/06/2026 Club", "11/03/2027 Vol de nuit"}));
    EXPECT_EQ(w.files.size(), 2u);
    EXPECT_EQ(counts(w.sync()), Counts{});
}

TEST(SyncPlanTest, ATextChangedOnTheWayInIsSaidAsImportSaysIt) {
    World w;
    // A text of more than 200 characters is cut and the event is kept; an empty one leaves the
    // whole event out. The notes come in the order of the file names, "long" before "vide", which
    // the two indexes below need.
    w.files["long.ics"] =
        item("long", ";VALUE=DATE:20260701", std::string(200, 'x') + "\xF0\x9F\x8E\x89");
    w.files["vide.ics"] = item("vide", ";VALUE=DATE:20260702", "");
    const SyncPlan p = w.sync();
    ASSERT_EQ(p.notes.size(), 2u);
    EXPECT_NE(p.notes[0].find("texte coupé à 56 caractères"), std::string::npos) << p.notes[0];
    EXPECT_EQ(p.notes[1], "vide.ics : UID vide : sans texte ; laissé de côté");
}

TEST(SyncPlanTest, EventsTheCalendarCannotHoldStayOutAndAreNamed) {
    // A month 13 has no date in a calendar file, so no file is written, and the note has to name
    // the event for the user to find it.
    World w;
    w.add(event(1, 13, 2026, "Mois 13"));
    const SyncPlan p = w.sync();
    EXPECT_TRUE(p.written.empty());
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_NE(p.notes[0].find("Mois 13"), std::string::npos);
}

TEST(SyncPlanTest, TheFinalCountTellsWhetherTheIncomingEventsFit) {
    World w;
    // Fills all places but one with valid dates: the day runs from 1 to 28 and the month moves on
    // every 28 events, so i = 27 is 28 January, i = 28 is 1 February, and i = 336 starts again at
    // 1 January.
    for (int i = 0; i < MAX_EVENTS - 1; ++i) w.add(event(1 + i % 28, 1 + i / 28 % 12, 2030, "x"));
    w.files["a.ics"] = item("a", ";VALUE=DATE:20260301", "A");
    w.files["b.ics"] = item("b", ";VALUE=DATE:20260302", "B");
    // Two events come in for one free place, so the count ends one above the limit. Only plan() is
    // called, since sync() expects the count to fit and would go on to apply the plan to a full
    // table.
    EXPECT_EQ(w.plan().final_count(w.table->event_count), MAX_EVENTS + 1);
}

// Details the diary has no place for, to be passed to item() as `extra`. A rewritten file can have
// them only if it was edited from its former content rather than made anew from the diary's event.
const std::string kRich =
    "LOCATION:Cabinet\r\nDESCRIPTION:Apporter les radios\r\nATTENDEE:mailto:zoe@example.org\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\n";

// Checks that a rewritten file has the given start line and still has its place, guest and alarm.
// On failure the whole file is printed.
void expect_rich(const std::string& content, const std::string& start) {
    // The literals are wrapped in std::string so that every element of the braced list has the
    // same type as `start`; a mixed list would not compile.
    for (const std::string& kept :
         {start, std::string("LOCATION:Cabinet\r\n"),
          std::string("ATTENDEE:mailto:zoe@example.org\r\n"), std::string("TRIGGER:-PT30M\r\n")})
        EXPECT_NE(content.find(kept), std::string::npos) << kept << " lost:\n" << content;
}

// The phone's details of a corrected event stay: time, zone, place, alarm.
TEST(SyncPlanTest, ACorrectionKeepsThePhonesFile) {
    // The diary knows only the day, so moving the event from 12 to 15 June shifts both DTSTART and
    // DTEND by three days and leaves 14:00 and 15:00 alone. The file had no SEQUENCE, so the
    // correction gives it 1.
    World w = synced();
    w.files["kine.ics"] = item("kine", ";TZID=Europe/Paris:20260612T140000", "Kiné",
                               "DTEND;TZID=Europe/Paris:20260612T150000\r\n" + kRich);
    w.sync();
    w.remove("Kiné");
    w.add(event(15, 6, 2026, "Kiné"));
    const SyncPlan p = w.sync();
    ASSERT_EQ(p.written.size(), 1u);
    EXPECT_EQ(p.written[0].name, "kine.ics");
    EXPECT_TRUE(p.removed.empty());
    expect_rich(w.files["kine.ics"], "DTSTART;TZID=Europe/Paris:20260615T140000\r\n");
    EXPECT_NE(w.files["kine.ics"].find("DTEND;TZID=Europe/Paris:20260615T150000\r\n"),
              std::string::npos);
    EXPECT_NE(w.files["kine.ics"].find("SEQUENCE:1\r\n"), std::string::npos);
    EXPECT_EQ(counts(w.plan()), Counts{});
}

TEST(SyncPlanTest, AnAmbiguousCorrectionIsSaidNamingTheFile) {
    World w = synced();
    const std::string name = w.file_of("Dentiste");
    w.remove("Dentiste");
    // Two candidates of different kinds: one has the same text on another day, the other the same
    // day and one letter more. Either alone would pass for the correction; together they are
    // ambiguous.
    w.add(event(13, 5, 2026, "Dentiste"));
    w.add(event(12, 5, 2026, "Dentistes"));
    const SyncPlan p = w.sync();
    ASSERT_EQ(p.notes.size(), 1u);
    // Expecting position 0 means that the note must begin with the file's name, not merely contain
    // it.
    EXPECT_EQ(p.notes[0].find(name + " : « 12/05/2026 Dentiste » supprimé de l'agenda ; "
                                     "plusieurs corrections possibles"),
              0u)
        << p.notes[0];
}

// Corrected with the companion: the file takes the correction whatever it
// is; changed elsewhere meanwhile, both versions are kept.
TEST(SyncPlanTest, ARecordedCorrectionIsFollowedExactly) {
    for (const bool changed_elsewhere : {false, true}) {
        SCOPED_TRACE(changed_elsewhere ? "file changed meanwhile" : "file as synced");
        World w = synced();
        const std::string name = w.file_of("Dentiste");
        w.remove("Dentiste");
        // Both the day and the text are far from the old event, so nothing but the recorded
        // correction can link this event to the file.
        w.add(event(14, 5, 2026, "Orthodontiste 15h"));
        // The correction goes into the state as a pair of keys, old event then new, and the next
        // sync reads it from there. It is recorded after the last sync, because a finished sync
        // replaces the state.
        ASSERT_TRUE(record_correction(w.state, key_of(event(12, 5, 2026, "Dentiste")),
                                      key_of(event(14, 5, 2026, "Orthodontiste 15h"))));
        if (changed_elsewhere)
            w.files[name] = item("d", ";VALUE=DATE:20260512", "Dentiste", "LOCATION:Ici\r\n");
        const SyncPlan p = w.sync();
        if (!changed_elsewhere) {
            EXPECT_EQ(counts(p), (Counts{0, 0, 0, 1, 0, 0}));
            EXPECT_EQ(summary_of(w.files[name]), "Orthodontiste 15h");
            EXPECT_NE(w.files[name].find("DTSTART;VALUE=DATE:20260514"), std::string::npos);
        } else {
            EXPECT_EQ(counts(p), (Counts{1, 0, 0, 1, 0, 1}));
            EXPECT_EQ(summaries(w), (std::vector<std::string>{"Dentiste", "Jour de Pâques",
                                                              "Orthodontiste 15h", "Vendanges"}));
        }
        EXPECT_EQ(counts(w.plan()), Counts{});
    }
}

// A correction the diary no longer holds: deleted since, the file goes as
// any other; undone by hand, the file is the diary's event again.
TEST(SyncPlanTest, ARecordedCorrectionTheDiaryDroppedIsForgotten) {
    // The recorded new event is never in the diary here. When the old one is there again, its file
    // must be left byte for byte as it was; when neither is there, the file is removed as after a
    // plain deletion.
    for (const bool undone : {false, true}) {
        SCOPED_TRACE(undone ? "undone" : "deleted");
        World w = synced();
        const std::string name = w.file_of("Dentiste");
        const std::string before = w.files[name];
        w.remove("Dentiste");
        if (undone) w.add(event(12, 5, 2026, "Dentiste"));
        ASSERT_TRUE(record_correction(w.state, key_of(event(12, 5, 2026, "Dentiste")),
                                      key_of(event(14, 5, 2026, "Orthodontiste"))));
        const SyncPlan p = w.sync();
        EXPECT_EQ(counts(p), undone ? Counts{} : (Counts{0, 0, 0, 0, 1, 0}));
        EXPECT_EQ(w.files.count(name), undone ? 1u : 0u);
        if (undone) {
            EXPECT_EQ(w.files[name], before);
        }
        EXPECT_EQ(counts(w.plan()), Counts{});
    }
}

// A file of the Easter feast for one year. The extra property carries the diary's text with its
// star, which SUMMARY leaves out. `date` decides how it is read: on that year's Easter it matches
// the feast, on another day it is a dated event.
std::string easter_copy(const std::string& uid, const std::string& date,
                        const std::string& extra = "") {
    return item(uid, ";VALUE=DATE:" + date, "Jour de Pâques",
                "X-QUOVARIN-TEXT:* Jour de Pâques\r\n" + extra);
}

// Enriched by a phone, a feast's file keeps all it holds when the year turns.
TEST(SyncPlanTest, TheYearTurnMovesTheFeastInItsOwnFile) {
    World w = synced();
    const std::string name = w.file_of("Jour de Pâques");
    w.files[name] = easter_copy(name.substr(0, name.size() - 4), "20260405", kRich);
    // The details change the file but not its day or text, so the diary has nothing to take. This
    // sync records the enriched content, from which the turn of the year then starts.
    EXPECT_EQ(counts(w.sync()), Counts{});
    const SyncPlan p = w.sync(false, {1, 6, 2027});
    EXPECT_EQ(counts(p), (Counts{0, 0, 0, 1, 0, 0}));
    expect_rich(w.files[name], "DTSTART;VALUE=DATE:20270328\r\n");
    EXPECT_EQ(counts(w.plan({2, 6, 2027})), Counts{});
}

// A phone that moves a feast's file makes it a dated event: the phone's change wins.
TEST(SyncPlanTest, AFeastMovedByAPhoneBecomesADatedEvent) {
    World w = synced();
    const std::string name = w.file_of("Jour de Pâques");
    // 6 April 2026 is the day after Easter. The event loses its star in the diary and becomes an
    // ordinary one, which is why the sync in 2027 leaves its file on 6 April 2026.
    w.files[name] = easter_copy(name.substr(0, name.size() - 4), "20260406");
    const SyncPlan p = w.sync();
    EXPECT_EQ(counts(p), (Counts{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(w.diary(), (std::vector<std::string>{"06/04/2026 Jour de Pâques",
                                                   "12/05/2026 Dentiste", "20/09/2026 Vendanges"}));
    EXPECT_EQ(counts(w.sync(false, {1, 6, 2027})), Counts{});
    EXPECT_NE(w.files[name].find("DTSTART;VALUE=DATE:20260406"), std::string::npos);
}

// The export of several years read back: one feast, tied to this year's copy,
// and to the next year's one when the year turns; no file is rewritten.
TEST(SyncPlanTest, CopiesOfAFeastForOtherYearsAreOneEvent) {
    World w;
    EventRecord easter = event(1, 1, 2027, "");
    set_easter(easter, 2027);
    w.add(easter);
    // Easter in 2027, 2028 and 2029: 28 March, 16 April and 1 April. The feast is tied to the 2027
    // copy, and the two notes are for the two others.
    w.files["a.ics"] = easter_copy("a", "20270328");
    w.files["b.ics"] = easter_copy("b", "20280416");
    w.files["c.ics"] = easter_copy("c", "20290401");
    const auto files = w.files;
    SyncPlan p = w.sync(false, {1, 6, 2027});
    EXPECT_EQ(counts(p), Counts{});
    EXPECT_EQ(p.notes.size(), 2u);
    EXPECT_EQ(w.diary(), (std::vector<std::string>{"28/03/2027 * Jour de Pâques"}));
    p = w.sync(false, {1, 6, 2028});
    EXPECT_EQ(counts(p), Counts{});
    EXPECT_EQ(counts(w.sync(false, {2, 6, 2028})), Counts{});
    EXPECT_EQ(w.files, files);
    // By now the feast is tied to the 2028 copy, so deleting it removes b.ics alone; the copies
    // for 2027 and 2029 stay.
    w.remove("* Jour de Pâques");
    p = w.sync(false, {2, 6, 2028});
    ASSERT_EQ(p.removed.size(), 1u);
    EXPECT_EQ(p.removed[0].name, "b.ics");
}

// Only a later year's copy in the vdir: the feast is tied to it, which is
// never moved back a year; this year gets a file of its own.
TEST(SyncPlanTest, ALaterYearsCopyOfAFeastIsNeverMovedBack) {
    World w;
    EventRecord easter = event(1, 1, 2027, "");
    set_easter(easter, 2027);
    w.add(easter);
    w.files["b.ics"] = easter_copy("b", "20280416");
    const std::string copy = w.files["b.ics"];
    // The first sync only ties the feast to the 2028 copy. The file for 28 March 2027 is written
    // by the next sync, and in June 2028 the existing copy serves with no write.
    EXPECT_EQ(counts(w.sync(false, {1, 6, 2027})), Counts{});
    const SyncPlan p = w.sync(false, {2, 6, 2027});
    ASSERT_EQ(counts(p), (Counts{0, 0, 0, 1, 0, 0}));
    EXPECT_NE(p.written[0].content.find("DTSTART;VALUE=DATE:20270328"), std::string::npos);
    EXPECT_EQ(w.files["b.ics"], copy);
    EXPECT_EQ(counts(w.sync(false, {1, 6, 2028})), Counts{});
    EXPECT_EQ(w.files["b.ics"], copy);
}

// A series whose state was lost is tied to the diary's event on whichever
// of its dates the diary holds it.
TEST(SyncPlanTest, ASeriesMatchesItsEventOnAnyOfItsDates) {
    World w;
    // Monday 4 January 2027 is the first date of the series. On 12 January the dates of the 4th
    // and 11th have passed, so the event is tied by its old date and replaced by the one of the
    // 18th.
    w.add(event(4, 1, 2027, "Club"));
    w.files["club.ics"] =
        item("club", ";VALUE=DATE:20270104", "Club", "RRULE:FREQ=WEEKLY;COUNT=10\r\n");
    const SyncPlan p = w.sync(false, {12, 1, 2027});
    EXPECT_EQ(counts(p), (Counts{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(w.diary(), (std::vector<std::string>{"18/01/2027 Club"}));
    EXPECT_EQ(w.files.size(), 1u);
}

// 22:00 to 03:00 Paris time, first synced in Paris, then in Tokyo and Los
// Angeles: nothing moves, and as an approximation its file outlives a
// deletion in the diary.
TEST(SyncPlanTest, AnEventOfSeveralDaysKeepsItsDayInEveryZone) {
    World w = synced();
    // 22:00 in Paris is 20:00 UTC: 05:00 on 26 June in Tokyo and 13:00 on the 25th in Los Angeles.
    // Converted to local time the event would jump a day in Tokyo; the diary must keep 25 June
    // everywhere.
    w.files["nuit.ics"] = item("nuit", ";TZID=Europe/Paris:20260625T220000", "Nuit blanche",
                               "DTEND;TZID=Europe/Paris:20260626T030000\r\n");
    const std::string before = w.files["nuit.ics"];
    {
        // The braces end this zone before the loop sets the next one, so that the guards do not
        // overlap.
        const test::ScopedZone paris("Europe/Paris");
        EXPECT_EQ(counts(w.sync()), (Counts{1, 0, 0, 0, 0, 0}));
    }
    for (const char* zone : {"Asia/Tokyo", "America/Los_Angeles"}) {
        const test::ScopedZone in(zone);
        EXPECT_EQ(counts(w.sync()), Counts{}) << zone;
        EXPECT_EQ(w.diary().back(), "25/06/2026 Nuit blanche") << zone;
    }
    const test::ScopedZone tokyo("Asia/Tokyo");
    w.remove("Nuit blanche");
    const SyncPlan p = w.sync();
    EXPECT_EQ(counts(p), Counts{});
    EXPECT_EQ(w.files["nuit.ics"], before);
}

// A property too long to keep (an inline attachment) is left out, not its
// event; a file past the import's bound is left out whole.
TEST(SyncPlanTest, LongPropertiesAndHugeFiles) {
    World w = synced();
    std::string attachment = "ATTACH;ENCODING=BASE64;VALUE=BINARY:";
    // Each turn adds 74 characters and a line fold (CRLF and a space), which keeps the lines at 75
    // bytes. 15000 times 74 is 1,110,000 characters, above 1 MiB (1,048,576) even once the folds
    // are taken out.
    for (int i = 0; i < 15000; ++i) attachment += std::string(74, 'A') + "\r\n ";
    w.files["kine.ics"] = item("kine", ";VALUE=DATE:20260610", "Kiné", attachment + "AA\r\n");
    // 17 << 20 is 17,825,792 newlines, past the bound of 16,777,216 bytes. The event itself is
    // well formed, so its size alone keeps it out.
    w.files["huge.ics"] =
        item("huge", ";VALUE=DATE:20260611", "Énorme",
             "DESCRIPTION:" + std::string(100, 'x') + "\r\n" + std::string(17 << 20, '\n'));
    const SyncPlan p = w.sync();
    EXPECT_EQ(counts(p), (Counts{1, 0, 0, 0, 0, 0}));
    const auto diary = w.diary();
    EXPECT_NE(std::find(diary.begin(), diary.end(), "10/06/2026 Kiné"), diary.end());
    // Looks for the words in any of the notes, so the checks depend neither on their order nor on
    // their number.
    const auto said = [&](const char* words) {
        return std::any_of(p.notes.begin(), p.notes.end(), [&](const std::string& n) {
            return n.find(words) != std::string::npos;
        });
    };
    EXPECT_TRUE(said("la propriété ATTACH de la ligne 9 dépasse 1 Mio"));
    EXPECT_TRUE(said("fichier de plus de 16 Mio (16 777 216 octets)"));
}

}  // namespace
}  // namespace qv

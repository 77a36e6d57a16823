/*
 * Plays whole runs of the program against queued keys: run_program draws on console.screen and
 * works in a temporary folder, then the test checks the exit status, the screen rows and the file
 * bytes. Keys must be queued before the run, because one left waiting for a key is cut off with
 * -2. Start-up failures are played in a child process, where limits and rights can be lowered.
 */
#include "app/program.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "dates/day_number.h"
#include "store/files.h"
#include "store/instance_lock.h"
#include "support/child_process.h"
#include "support/events.h"
#include "support/interrupted_save.h"
#include "support/screen_test.h"
#include "support/temp_folder.h"
#include "text/cp437.h"

namespace qv {
namespace {

using test::event;

class ProgramTest : public test::ScreenTest {
  protected:
    // Gives -1 when run_program returned, its result then being in status. Another value is the
    // code the run was ended with, and status keeps what it held before.
    int run(std::vector<std::string> args = {"N"}) {
        return run_to_end([&] { status = run_program(console, args, folder.path()); });
    }
    int run_status(std::vector<std::string> args = {"N"}) {
        const int thrown = run(std::move(args));
        return thrown == -1 ? status : thrown;
    }
    void write_pair(const std::vector<EventRecord>& events, Settings settings = {}) {
        test::write_pair(folder.path(), events, settings);
    }
    // Reads the pair back from disk, so a test sees what was saved. ASSERT cannot stand in a
    // function that returns a value, hence EXPECT.
    EventTable load() {
        EventTable table;
        Settings settings;
        EXPECT_EQ(read_files(folder.path(), table, settings).status, LoadStatus::loaded);
        return table;
    }

    test::TempFolder folder;
    int status = -1;
};

// One argument of one letter is needed: nothing, an unknown letter, a doubled one, two valid ones
// or a letter with a tail bring the usage lines.
TEST_F(ProgramTest, UsageLinesForAnyOtherCommandLine) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"X"}, {"CC"}, {"C", "N"}, {"Cx"}, {""}}) {
        console.screen = Screen();
        EXPECT_EQ(run_status(args), 0);
        EXPECT_ROW_PART(1, 1, 52, "Vous devez lancer QUOVARIN avec le paramètre C ou N.");
        EXPECT_ROW(2, std::string(80, ' '));
        EXPECT_ROW_PART(
            3, 1, 73, "QUOVARIN C lancera QUOVARIN en mode d'affichage des évenements critiques.");
        EXPECT_ROW_PART(4, 1, 55, "QUOVARIN N lancera QUOVARIN en mode d'affichage normal.");
        EXPECT_EQ(attr(1, 1), 14);
        EXPECT_TRUE(folder.names().empty());
    }
}

// The x and the End key leave the first question open; o then answers it and O answers the second,
// about renewal. Either letter case counts, on the command line too.
TEST_F(ProgramTest, FirstRunCreatesAnEmptyPair) {
    key('x');
    ext(scan::end);  // an extended key answers nothing
    key('o');
    key('O');
    EXPECT_EQ(run_status({"c"}), 0);
    EXPECT_ROW_PART(1, 1, 57, "Fichier reconstitué avec succès. Relancez le programme...");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{kDataFileName, kIndexFileName}));
    EXPECT_EQ(folder.read(kIndexFileName),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x0F, 0x00, 0x07, 0x00, 0x2C, 0x01}));
    EXPECT_EQ(folder.read(kDataFileName).size(), 279000u);
}

// O passes the first question and n refuses the second: no file may exist until both have been
// accepted.
TEST_F(ProgramTest, FirstRunRefusedAtTheRenewalQuestion) {
    key('O');
    key('n');
    EXPECT_EQ(run_status({"C"}), 0);
    EXPECT_ROW(1, std::string(80, ' '));
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(ProgramTest, FirstRunRefused) {
    key('N');
    EXPECT_EQ(run_status({"n"}), 0);
    EXPECT_ROW_PART(1, 1, 62, "Problème de disque. Le fichier de données a pu être endommagé.");
    EXPECT_ROW_PART(2, 1, 27, "En créer un nouveau  O/N ? ");
    EXPECT_ROW_PART(4, 1, 23, "  Programme avorté ... ");
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(ProgramTest, StopFromOutsideDuringTheFirstRunQuestion) {
    backend.request_stop();
    EXPECT_EQ(run_status({"C"}), 0);
    EXPECT_TRUE(folder.names().empty());
}

// The pair holds 20/11 before 1/1, so a save made after the start's sort would change the bytes.
TEST_F(ProgramTest, EscRightAfterStartWritesNothing) {
    write_pair({event(20, 11, 1995, "B"), event(1, 1, 1995, "A")});
    const auto data = folder.read(kDataFileName);
    key(kEsc);
    EXPECT_EQ(run_status(), 0);
    EXPECT_EQ(folder.read(kDataFileName), data) << "loaded unsorted, left unsorted";
    EXPECT_EQ(console.screen.text_attr, 14);
    EXPECT_TRUE(console.screen.cursor_visible());
    EXPECT_ROW(12, std::string(80, ' '));
}

// A starred text has its year moved to that of the run, 1990 to 1995 for Christmas, and Easter
// gets its date computed: the stored 1/1 becomes 16/4. The sort must come afterwards, giving 3/3,
// 16/4, 25/12; sorting first would leave the two 1990 dates in front.
TEST_F(ProgramTest, StartRefreshesPermanentEventsAndFeastsThenSorts) {
    write_pair({event(25, 12, 1990, "* Noël"), event(1, 1, 1990, "* Jour de Pâques"),
                event(3, 3, 1995, "Ordinaire")});
    ext(scan::f8);  // saves the table as the start left it
    key(kEsc);
    EXPECT_EQ(run_status(), 0);
    const EventTable t = load();
    EXPECT_EQ(t[1].text, "Ordinaire");
    EXPECT_EQ(t[2].text, "* Jour de Pâques"_cp);
    EXPECT_EQ((std::vector<int>{t[2].day, t[2].month, t[2].year}), (std::vector<int>{16, 4, 1995}));
    EXPECT_EQ(t[3].year, 1995);
    // The stored day number has to move with the date; a stale one would still stand for 1990.
    EXPECT_EQ(t[3].day_number, compute_day_number(25, 12, 1995));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(t[i].slot, i);
}

// Thirty old events and thirty far ones surround the late one, so neither end of the list is the
// right place to open. It is number 30 + 1 = 31, expected in the highlighted top row.
TEST_F(ProgramTest, CriticalModeOpensOnTheFirstEventOfTheWindow) {
    std::vector<EventRecord> events;
    for (int i = 0; i < 30; ++i) events.push_back(event(1, 1, 1990, "ancien"));
    events.push_back(event(1, 11, 1995, "en retard"));
    for (int i = 0; i < 30; ++i) events.push_back(event(1, 1, 1999, "futur"));
    write_pair(events);
    // No key is queued, so this bounds the wait. The cut-off leaves the list on the screen, where
    // Esc would have wiped it.
    backend.time_limit_ms = 1000;
    EXPECT_EQ(run({"C"}), -2);  // stopped while waiting for the first key
    EXPECT_ROW_PART(2, 3, 16, "  31│en retard");
    EXPECT_ATTR_RUN(3, 77, 2, 64);
    EXPECT_ROW_PART(25, 2, 19, "F5=Afficha. normal");
}

// Neither x nor n quits after the first F7, and PgDn does not answer the second. Had an earlier
// key ended the run, keys would be left over; had o not ended it, the status would be -2.
TEST_F(ProgramTest, F7AsksAndQuitsOnlyOnO) {
    write_pair({event(1, 1, 1995, "A")});
    ext(scan::f7);
    key('x');
    key('n');
    ext(scan::f7);
    ext(scan::pgdn);
    key('o');
    EXPECT_EQ(run_status(), 0);
    EXPECT_EQ(backend.keys_left(), 0u);
}

TEST_F(ProgramTest, F10RenewsOnlyOnO) {
    // These settings differ from those of a new pair, so the last check also shows that renewal
    // resets them.
    write_pair({event(1, 1, 1995, "A")}, {20, 3, 0});
    const auto data = folder.read(kDataFileName);
    ext(scan::f10);
    key('N');
    key(kEsc);
    EXPECT_EQ(run_status(), 0);
    EXPECT_EQ(folder.read(kDataFileName), data);

    ext(scan::f10);
    key('O');
    key(kEsc);
    EXPECT_EQ(run_status(), 0);
    EXPECT_EQ(folder.read(kIndexFileName),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x0F, 0x00, 0x07, 0x00, 0x2C, 0x01}));
}

TEST_F(ProgramTest, CtrlCEndsAt255WithoutSaving) {
    write_pair({event(1, 1, 1995, "A")});
    const auto data = folder.read(kDataFileName);
    key(kCtrlC);
    EXPECT_EQ(run_status(), 255);
    EXPECT_EQ(folder.read(kDataFileName), data);
}

// A glyph typed as text carries the byte of a control key but must not act as one: taking ♥ for
// Ctrl-C would give 255, and taking ← for Esc would leave later keys unread.
TEST_F(ProgramTest, TypedGlyphsOfControlKeysDoNothingOnTheList) {
    write_pair({event(1, 1, 1995, "A")});
    const auto data = folder.read(kDataFileName);
    type("♥←◘♪◙○☺");  // bytes 3, 27, 8, 13, 10, 9, 1: none is Ctrl-C or Esc
    key(kEsc);
    EXPECT_EQ(run_status(), 0);
    EXPECT_EQ(backend.keys_left(), 0u) << "only the real Esc quits";
    EXPECT_EQ(folder.read(kDataFileName), data);
}

TEST_F(ProgramTest, StopFromOutsideLeavesAsOnEsc) {
    write_pair({event(1, 1, 1995, "A")});
    backend.request_stop();
    EXPECT_EQ(run_status(), 0);
    EXPECT_EQ(console.screen.text_attr, 14);
    EXPECT_TRUE(console.screen.cursor_visible());
}

TEST_F(ProgramTest, SecondInstanceRefused) {
    write_pair({});
    auto lock = InstanceLock::acquire(folder.path());
    ASSERT_TRUE(lock);
    // Should the run get as far as the list, Esc ends it with 0 and the next check fails.
    key(kEsc);
    EXPECT_NE(run_status(), 0);
    EXPECT_ROW_PART(2, 1, 45, "Quovarines est déjà lancé dans ce dossier : f");
}

// Only a missing pair is offered anew; any other failing open or lock says
// its reason and stops with status 1, and a pair that may only be read is shown.
TEST_F(ProgramTest, StartUpFailuresSayWhatFailedAndTouchNothing) {
    // The lowest free descriptor: the lock takes it, the data file the next one.
    const int free_fd = ::dup(0);
    ::close(free_fd);
    struct Case {
        const char* what;
        mode_t index_mode;
        // Permission bits do not hold back root, so the cases that depend on them run without its
        // rights.
        bool missing_index, unprivileged;
        // RLIMIT_NOFILE is one more than the highest descriptor allowed. If free_fd is 5, a limit
        // of 7 lets the lock take 5 and the data file 6, and opening the index, which would need
        // 7, fails.
        rlim_t open_files;  // 0: no limit
        int status;
        int row;
        const char* text;
    } cases[] = {
        {"missing index", 0666, true, false, 0, 0, 1,
         "Problème de disque. Le fichier de données a pu être endommagé."},
        {"unreadable index", 0000, false, true, 0, 1, 2,
         "Ouverture impossible : quovarin.idx : lecture refusée."},
        {"no descriptor for the index", 0666, false, false, rlim_t(free_fd + 2), 1, 2,
         "Ouverture impossible : quovarin.idx : trop de fichiers ouverts."},
        {"read-only index, shown until Esc", 0444, false, true, 0, 0, 2, ""},
    };
    for (const Case& c : cases) {
        test::TempFolder f;
        test::write_pair(f.path(), {event(1, 1, 1995, "Un")});
        if (c.missing_index) ::unlink(f.file(kIndexFileName).c_str());
        ::chmod(f.file(kIndexFileName).c_str(), c.index_mode);
        ::chmod(f.path().c_str(), 0777);
        const std::vector<std::string> names = f.names();
        const auto data = f.read(kDataFileName);
        console.screen = Screen();
        key('N');  // the dialogue's answer
        key(kEsc);
        // A lowered limit stays with the child. A failed expectation there would not reach this
        // process, so the body returns a code: 90 when the limit could not be set, 91 for a wrong
        // exit status, 92 for a missing text.
        const int result = test::run_in_child(
            [&] {
                if (c.open_files) {
                    const rlimit rl{c.open_files, c.open_files};
                    if (::setrlimit(RLIMIT_NOFILE, &rl) != 0) return 90;
                }
                int st = -1;
                const int thrown = run_to_end([&] { st = run_program(console, {"N"}, f.path()); });
                if ((thrown == -1 ? st : thrown) != c.status) {
                    std::fprintf(stderr, "%s: %d\n%s", c.what, thrown == -1 ? st : thrown,
                                 test::dump_screen(console.screen).c_str());
                    return 91;
                }
                const std::string line = console.screen.row_text(c.row, 1, 80);
                if (line.find(c.text) == std::string::npos) {
                    std::fprintf(stderr, "%s: [%s]\n", c.what, line.c_str());
                    return 92;
                }
                return 0;
            },
            c.unprivileged);
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(f.names(), names) << c.what;
        EXPECT_EQ(f.read(kDataFileName), data) << c.what;
    }
}

// What the start made of the remains of a save is said before the first key.
TEST_F(ProgramTest, StartSaysWhatBecameOfAnUnfinishedSave) {
    struct Case {
        bool committed;
        const char* line;
        int count;
    } cases[] = {
        {true, " Un enregistrement interrompu a été achevé : rien n'est perdu. ", 2},
        {false, " Un enregistrement interrompu n'avait pas abouti : fichiers inchangés. ", 1},
    };
    for (const Case& c : cases) {
        test::TempFolder f;
        test::write_pair(f.path(), {event(1, 1, 1995, "Un")});
        // The interrupted save was going from one event to two, so the count read later tells
        // whether it was completed (2) or dropped (1).
        const test::PairBytes next =
            test::pair_bytes({event(1, 1, 1995, "Un"), event(2, 1, 1995, "Deux")});
        test::leave_save_cut_after_data(f.path(), next);
        // With the old data back in place, the remains belong to a save whose data did not take
        // effect.
        if (!c.committed) f.write(kDataFileName, test::pair_bytes({event(1, 1, 1995, "Un")}).data);
        console.screen = Screen();
        // Waiting for the key that follows the note.
        EXPECT_EQ(run_to_end([&] { status = run_program(console, {"N"}, f.path()); }), -2);
        EXPECT_NE(row(24).find(c.line), std::string::npos) << dump();
        EventTable table;
        Settings settings;
        ASSERT_EQ(read_files_read_only(f.path(), table, settings).status, LoadStatus::loaded);
        EXPECT_EQ(table.event_count, c.count);
        EXPECT_EQ(f.names(), (std::vector<std::string>{kDataFileName, kIndexFileName}));
    }
}

TEST_F(ProgramTest, BadEventCountRefusedFilesUntouched) {
    write_pair({});
    // The count comes first, low byte first: 0xE9 + 3 × 256 = 1001. The other bytes are those of a
    // new pair.
    folder.write(kIndexFileName, {0xE9, 0x03, 0x0F, 0x00, 0x07, 0x00, 0x2C, 0x01});  // 1001
    const auto data = folder.read(kDataFileName);
    EXPECT_NE(run_status(), 0);
    EXPECT_NE(row(2).find("1001"), std::string::npos) << dump();
    EXPECT_EQ(folder.read(kDataFileName), data);
}

// Three bytes where a whole index has eight: the run ends with status 100, and what follows "at"
// on the screen is not compared.
TEST_F(ProgramTest, ShortIndexFileIsARuntimeErrorStop) {
    write_pair({});
    folder.write(kIndexFileName, {0x00, 0x00, 0x0F});
    EXPECT_EQ(run_status(), 100);
    EXPECT_EQ(row(2).find("Runtime error 100 at "), 0u) << dump();
}

}  // namespace
}  // namespace qv

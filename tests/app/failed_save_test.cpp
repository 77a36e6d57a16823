// Saves and renewals the folder refuses: nothing typed is lost, the list comes
// back, and an end with nobody to ask leaves a rescue pair.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/command_loop.h"
#include "app/load_refresh.h"
#include "app/program.h"
#include "app/unattended_exit.h"
#include "store/files.h"
#include "support/events.h"
#include "support/interrupted_save.h"
#include "support/scoped_env.h"
#include "support/screen_test.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using test::event;
using Bytes = std::vector<std::uint8_t>;

const char* const kObstacleName = ".quovarin.don.commit";
// What the folder may hold while the obstacle stands. The exact list matters: a temporary file
// left behind by a refused save would make the comparison fail.
const std::vector<std::string> kPairAndObstacle = {kObstacleName, kDataFileName, kIndexFileName};
// Kept without its full stop because the rescue note puts it inside brackets; the screen shows the
// form with the stop.
const std::string kObstacle = "quovarin.don : « .quovarin.don.commit » est un dossier";
const std::string kObstacleReason = kObstacle + ".";

// A folder that is not empty under the name of the save's commit record:
// not even root may rename a file over it, so every save is refused.
void put_obstacle(const test::TempFolder& f) {
    ::mkdir(f.file(kObstacleName).c_str(), 0700);
    ::mkdir(f.file(std::string(kObstacleName) + "/dedans").c_str(), 0700);
}

// The inner folder goes first, since rmdir takes only an empty one.
void remove_obstacle(const test::TempFolder& f) {
    ::rmdir(f.file(std::string(kObstacleName) + "/dedans").c_str());
    ::rmdir(f.file(kObstacleName).c_str());
}

// A diary of one event whose folder refuses every save.
class FailedSaveTest : public test::ScreenTest {
  protected:
    // The order matters: the pair is written and its bytes kept before the obstacle goes in, as no
    // save succeeds afterwards. The load that follows must still succeed, so the tests start from
    // a good table in a folder that only refuses writing.
    FailedSaveTest() {
        test::write_pair(folder.path(), {event(1, 1, 1995, "Premier")});
        data = folder.read(kDataFileName);
        index = folder.read(kIndexFileName);
        put_obstacle(folder);
        state.folder = folder.path();
        EXPECT_EQ(read_files(state.folder, state.table, state.settings).status, LoadStatus::loaded);
    }
    // Queues the keys without running them; run_list plays them. Each Enter closes the field
    // before it, so the text, day 2, month 2 and year 1996 are followed by a last Enter that
    // closes the year.
    void type_new_event() {
        ext(scan::f1);
        type("Second");
        for (const char* field : {"2", "2", "1996"}) {
            key(kEnter);
            type(field);
        }
        key(kEnter);
    }
    // The list screen until the script runs out or the loop returns; then the quit.
    std::optional<bool> run_list() {
        // Stays empty when the script runs out before quit_sequence returns, for instance on a
        // message waiting for a key. Otherwise false means back to the list and true means the
        // program may end.
        std::optional<bool> quit;
        run_to_end([&] {
            // Only the first call in a test refreshes the loaded table; later calls carry on with
            // the same state, unsaved changes included.
            if (!started) refresh_after_load(console, state);
            started = true;
            command_loop(console, state, commands);
            quit = quit_sequence(console, state);
        });
        return quit;
    }
    void expect_files_untouched() {
        EXPECT_EQ(folder.read(kDataFileName), data);
        EXPECT_EQ(folder.read(kIndexFileName), index);
        EXPECT_EQ(folder.names(), kPairAndObstacle);
    }

    test::TempFolder folder;
    Bytes data, index;
    CommandTable commands = make_command_table();
    bool started = false;
};

TEST_F(FailedSaveTest, MessageNamesTheFileAndTheReason) {
    type_new_event();
    ext(scan::f8);
    EXPECT_EQ(run_list(), std::nullopt);  // waiting for a key on the message
    EXPECT_ROW_PART(2, 2, 41, "Problème de disque. Programme avorté ...");
    EXPECT_ROW_PART(3, 2, 56, kObstacleReason);
    EXPECT_EQ(attr(2, 2), 14);
    EXPECT_ROW_PART(24, 3, 66, " Rien n'est perdu : réglez le problème, puis F8 pour réessayer. ");
    EXPECT_ROW_PART(25, 3, 51, " Pressez une touche quelconque pour continuer... ");
    EXPECT_TRUE(state.modified);
    expect_files_untouched();
}

// One session goes through every way of saving while the folder refuses, then through a save that
// works. Each x dismisses one refusal message, the first after F8 and the second after F7 and its
// o.
TEST_F(FailedSaveTest, F8EscAndF7StayOnTheListUntilTheFolderTakesTheSave) {
    type_new_event();
    ext(scan::f8);
    key('x');
    ext(scan::f7);
    key('o');
    key('x');
    EXPECT_EQ(run_list(), false);
    EXPECT_NE(row(2).find("Premier"), std::string::npos) << dump();
    EXPECT_NE(row(3).find("Second"), std::string::npos) << dump();
    EXPECT_NE(row(23).find("F8=Enregistre"), std::string::npos) << dump();
    EXPECT_TRUE(state.modified);
    EXPECT_EQ(state.table.event_count, 2);
    expect_files_untouched();

    // Esc also tries to save a modified table, so it meets the same refusal and needs its own x.
    key(kEsc);  // still refused
    key('x');
    EXPECT_EQ(run_list(), false);
    expect_files_untouched();

    // Nothing is typed again: the event entered at the start must have survived three refusals to
    // be saved by this Esc. No x follows, as no message is expected.
    remove_obstacle(folder);
    key(kEsc);
    EXPECT_EQ(run_list(), true);
    EventTable saved;
    Settings settings;
    ASSERT_EQ(read_files(folder.path(), saved, settings).status, LoadStatus::loaded);
    EXPECT_EQ(saved.event_count, 2);
    EXPECT_EQ(saved[2].text, "Second");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{kDataFileName, kIndexFileName}));
}

// The index cannot be replaced (a folder took its name after the load) but the
// new data file is in place: the change is saved, and the screen says so.
TEST_F(FailedSaveTest, AFailureAfterTheCommitSaysTheChangesAreSaved) {
    // The fixture's obstacle would refuse the save before its commit. It is taken away so that the
    // failure falls later, on the index, whose name now belongs to a folder that is not empty.
    remove_obstacle(folder);
    const std::string index_path = folder.file(kIndexFileName);
    ::unlink(index_path.c_str());
    ::mkdir(index_path.c_str(), 0700);
    ::mkdir((index_path + "/dedans").c_str(), 0700);
    type_new_event();
    ext(scan::f8);
    EXPECT_EQ(run_list(), std::nullopt);
    EXPECT_ROW_PART(2, 2, 41, "Problème de disque. Programme avorté ...");
    EXPECT_ROW_PART(24, 3, 70,
                    " Changements enregistrés ; le prochain lancement finira l'écriture. ");
    EXPECT_FALSE(state.modified);  // so Ctrl-C, leaving without saving, keeps what is on disk

    EventTable seen;
    Settings settings;
    // The read-only load must already find both events while the index is still a folder;
    // finishing the write is left to the read_files below.
    ASSERT_EQ(read_files_read_only(folder.path(), seen, settings).status, LoadStatus::loaded);
    EXPECT_EQ(seen.event_count, 2);
    ::rmdir((index_path + "/dedans").c_str());
    ::rmdir(index_path.c_str());
    // With the name free again, an ordinary load completes the save. The folder must then hold the
    // pair alone, with no commit record left.
    const LoadResult next = read_files(folder.path(), seen, settings);
    EXPECT_EQ(next.recovery.outcome, Recovery::completed);
    EXPECT_EQ(seen.event_count, 2);
    EXPECT_EQ(seen[2].text, "Second");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{kDataFileName, kIndexFileName}));
}

TEST_F(FailedSaveTest, CtrlCAfterAFailedSaveStillLeavesAt255) {
    type_new_event();
    ext(scan::f8);
    key('x');
    key(kCtrlC);
    int status = -1;
    // run_program loads the folder for itself, so the script starts from the diary on disk and not
    // from the fixture's state.
    EXPECT_EQ(run_to_end([&] { status = run_program(console, {"N"}, folder.path()); }), 255);
    expect_files_untouched();
}

// The obstacle still stands when Esc is pressed, so leaving at once shows that the refused renewal
// left nothing waiting to be saved.
TEST_F(FailedSaveTest, RefusedRenewalKeepsTheTable) {
    ext(scan::f10);
    key('O');
    EXPECT_EQ(run_list(), std::nullopt);
    EXPECT_ROW_PART(3, 2, 56, kObstacleReason);
    key('x');
    key(kEsc);
    EXPECT_EQ(run_list(), true);
    EXPECT_EQ(state.table.event_count, 1);
    EXPECT_EQ(state.table[1].text, "Premier");
    EXPECT_EQ(folder.read(kDataFileName), data);
    EXPECT_EQ(folder.read(kIndexFileName), index);
}

// Starts in a folder with no diary, only the obstacle. The refusal ends the program instead of
// returning to a list, and no half-written file may remain beside the obstacle.
TEST_F(FailedSaveTest, FirstRunRenewalRefusedEndsWithStatus1) {
    test::TempFolder empty;
    put_obstacle(empty);
    key('O');
    key('O');
    int status = -1;
    EXPECT_EQ(run_to_end([&] { status = run_program(console, {"N"}, empty.path()); }), 1);
    EXPECT_ROW_PART(1, 1, 40, "Problème de disque. Programme avorté ...");
    EXPECT_ROW_PART(2, 1, 55, kObstacleReason);
    EXPECT_EQ(empty.names(), std::vector<std::string>{kObstacleName});
}

TEST_F(FailedSaveTest, EndWithNobodyToAskWritesTheTableToARescueFolder) {
    test::TempFolder rescue_home;
    // Sends the rescue into a temporary folder, so that the test does not write under the state
    // folder of whoever runs it.
    const test::ScopedEnv state_home("XDG_STATE_HOME", rescue_home.path().c_str());
    // The table counts from 1, so the second event goes in slot 2, and event_count must be raised
    // with it. The state is set directly because no list screen runs in this test.
    state.table[2] = event(2, 2, 1996, "Second");
    state.table.event_count = 2;
    state.modified = true;
    std::string note;
    const int status = leave_unattended(console, state, note);

    EXPECT_EQ(status, kRescuedStatus);
    expect_files_untouched();
    // 4 November 1995 at 10:00, the headless clock.
    const std::string rescue = rescue_home.path() + "/quovarines/1995-11-04_10-00-00";
    EXPECT_EQ(note,
              "quovarin : enregistrement impossible (" + kObstacle +
                  ").\nquovarin : le tableau est sauvé dans " + rescue +
                  "/\nquovarin : recopiez-en quovarin.don et quovarin.idx quand le dossier le "
                  "permettra.\n");
    EventTable table;
    Settings settings;
    // The rescue must be a diary that loads like any other, with the unsaved event and the same
    // settings, while the original pair stays as it was.
    ASSERT_EQ(read_files(rescue, table, settings).status, LoadStatus::loaded);
    EXPECT_EQ(table.event_count, 2);
    EXPECT_EQ(table[2].text, "Second");
    EXPECT_EQ(settings, state.settings);
    EXPECT_EQ(console.screen.text_attr, 14);
    EXPECT_TRUE(console.screen.cursor_visible());
}

// Tries both sides of each limit: the last day of 1899 and the first of 2100 are refused, the
// first day of 1900 and the last of 2099 are accepted. Each case has its own folder, clock and
// console, so none sees what another left.
TEST(ClockOutOfRange, RefusedAtStartWithTheFilesUntouched) {
    struct Case {
        DateTime now;
        int status;
        const char* line;
    } cases[] = {
        {{1899, 12, 31, 0, 23, 0, 0, 0},
         1,
         "La date du système (31/12/1899) sort des années 1900 à 2099 : réglez l'horloge."},
        {{2100, 1, 1, 5, 0, 0, 0, 0},
         1,
         "La date du système (01/01/2100) sort des années 1900 à 2099 : réglez l'horloge."},
        {{1900, 1, 1, 1, 0, 0, 0, 0}, 0, "Initialisation Quovarines ..."},
        {{2099, 12, 31, 4, 0, 0, 0, 0}, 0, "Initialisation Quovarines ..."},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        test::write_pair(folder.path(), {event(1, 1, 1995, "* Anniversaire")});
        // A save interrupted between its renames: a start that reads would finish it.
        test::leave_save_cut_after_data(folder.path(),
                                        {folder.read(kDataFileName), folder.read(kIndexFileName)});
        HeadlessBackend backend(c.now);
        Console console(backend);
        backend.push_char(kEsc);  // past the note on the finished save
        backend.push_char(kEsc);
        int status = -1;
        // The program may end by returning or by throwing ProgramExit; both give the status to
        // compare.
        try {
            status = run_program(console, {"C"}, folder.path());
        } catch (const ProgramExit& e) {
            status = e.status;
        }
        EXPECT_EQ(status, c.status) << c.now.year;
        if (c.status == 0) continue;
        EXPECT_EQ(console.screen.row_text(2, 1, 80).substr(0, std::string(c.line).size() - 1),
                  std::string(c.line).substr(0, std::string(c.line).size() - 1))
            << test::dump_screen(console.screen);
        EXPECT_EQ(console.screen.row_text(3, 1, 36), "Les fichiers n'ont pas été modifiés.");
        // The commit record and the temporary index must still be there: had the start read the
        // diary before checking the clock, it would have finished the save and removed them.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{test::kRecord, test::kIndexTemp,
                                                            kDataFileName, kIndexFileName}));
    }
}

}  // namespace
}  // namespace qv

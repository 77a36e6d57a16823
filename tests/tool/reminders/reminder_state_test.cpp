// The reminders' state folder: only a small regular file is read as the
// state, and two runs at once wait for each other a bounded time.
#include "tool/reminders/reminder_state.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "files/posix_file.h"
#include "support/scoped_env.h"
#include "tool/tool_errors.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

class ReminderStateTest : public test::ToolTest {
  protected:
    // The folder the tool derives from XDG_STATE_HOME once the test below points that at etat.
    std::string state_folder() const { return folder.file("etat/quovarines"); }
    std::string state_file() const { return state_folder() + "/rappels"; }
};

TEST_F(ReminderStateTest, OnlyASmallRegularFileIsTheState) {
    const test::ScopedEnv state("XDG_STATE_HOME", folder.file("etat").c_str());
    // An event on the very date of the run gives the tool a reminder to send, so it has to consult
    // the state.
    write_pair({test::event(24, 12, 2026, "Réveillon")});
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* said;
    };
    const Case cases[] = {
        {"a pipe, which would wait for a writer",
         [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "pas un fichier ordinaire"},
        {"a link to a device without end",
         [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); },
         "pas un fichier ordinaire"},
        {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); },
         "pas un fichier ordinaire"},
        {"a sparse file of 2 GiB",
         [](const std::string& p) {
             // The unnamed stream creates an empty file and closes it at once; truncate then gives
             // it its size without writing any data. The shift is done in long long because 2 GiB,
             // 2147483648, is one more than a 32-bit int holds.
             std::ofstream{p};
             EXPECT_EQ(::truncate(p.c_str(), 2LL << 30), 0);
         },
         "plus de 256 Kio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::mkdir(folder.file("etat").c_str(), 0700);
        ::mkdir(state_folder().c_str(), 0700);
        c.make(state_file());
        const auto started = std::chrono::steady_clock::now();
        const test::ToolRun r = run({"--date", "24/12/2026", "rappels"});
        // Opening the pipe or reading the device to its end would not return, so the refusal must
        // be decided from the file's type and size.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("aucun rappel envoyé"), std::string::npos) << r.err;
        // Clears the path for the next case. remove_all deletes a link itself and does not follow
        // it to the device.
        std::filesystem::remove_all(folder.file("etat"));
    }
    // The file rappels writes, and none yet.
    EXPECT_EQ(read_reminder_state(folder.file("absent")), "");
    write_text("petit", "quovarin-outil rappels 1\n");
    EXPECT_EQ(read_reminder_state(folder.file("petit")), "quovarin-outil rappels 1\n");
}

TEST_F(ReminderStateTest, ASecondRunWaitsForTheFirstThenGivesUp) {
    // flock belongs to the open file description, so a second open of the same folder competes
    // with this one even within one process.
    FileDescriptor held(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
    const auto started = std::chrono::steady_clock::now();
    try {
        lock_reminder_state(folder.path(), 300ms);
        ADD_FAILURE() << "a held lock was taken";
    } catch (const Failure& f) {
        EXPECT_NE(f.what.find("un autre envoi des rappels tient le dossier"), std::string::npos)
            << f.what;
        EXPECT_NE(f.what.find("aucun rappel envoyé"), std::string::npos) << f.what;
    }
    // The second run has to use up its whole wait, not fail at the first attempt.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);

    // Let go while the second waits: it goes on.
    std::thread first([&] {
        // Well under the five seconds allowed below, so the waiting call sees the lock released in
        // time.
        std::this_thread::sleep_for(200ms);
        held.close();
    });
    EXPECT_NO_THROW(lock_reminder_state(folder.path(), 5s));
    // The thread uses held by reference and must end before the test returns; destroying a thread
    // that was not joined ends the program.
    first.join();
}

}  // namespace
}  // namespace qv

// Starts that are refused before anything is read or locked: an input that
// is not a terminal, a terminal that cannot show the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "e2e/journey_steps.h"
#include "e2e/pty_terminal.h"
#include "support/events.h"

namespace qv::e2e {
namespace {

struct Ended {
    std::optional<int> status;  // nothing: still running after the deadline
    // Both stay 0 when the program had to be killed at the deadline.
    double seconds = 0, cpu_seconds = 0;
    std::string output;  // standard output and error together
};

// Runs the program with /dev/null as its input, as a cron or nohup line does.
Ended run_without_terminal(const TempFolder& folder, const std::vector<std::string>& args) {
    // A separate folder, so that the output file does not show up among the names the tests check
    // in the program's own folder.
    TempFolder out_folder;
    const std::string out = out_folder.file("out");
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        // One open file serves both output streams, so they share an offset and neither overwrites
        // the other.
        const int sink = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || sink < 0 || chdir(folder.path().c_str()) != 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(sink, STDOUT_FILENO);
        dup2(sink, STDERR_FILENO);
        // A usable type, so that a refusal cannot come from TERM instead of the input.
        setenv("TERM", "xterm-256color", 1);
        std::vector<std::string> argv_strings = {QV_BINARY};
        argv_strings.insert(argv_strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argv_strings) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(QV_BINARY, argv.data());
        _exit(127);
    }
    Ended ended;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(5);
    int raw = 0;
    rusage usage{};
    // wait4 returns 0 while the program runs, and at its end also gives the processor time of this
    // child alone.
    while (wait4(pid, &raw, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child; status stays empty, which is how the caller sees the
            // timeout.
            wait4(pid, &raw, 0, &usage);
            ended.output = read_file(out);
            return ended;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ended.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    // Correct to about the 10 ms polling step.
    ended.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // User and system time together: 0 s with 30000 and 20000 microseconds gives 0.05.
    ended.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    ended.output = read_file(out);
    return ended;
}

TEST(Refusals, InputThatIsNotATerminalIsRefusedAtOnce) {
    TempFolder folder;
    test::write_pair(folder.path(), {test::event(24, 12, 2026, "Noël")});
    const std::string data = read_file(folder.file("quovarin.don"));
    const std::string index = read_file(folder.file("quovarin.idx"));

    const Ended ended = run_without_terminal(folder, {"C"});
    // An empty status does not equal 1, so a program killed at the deadline fails here too.
    ASSERT_EQ(ended.status, 1) << "still running, or: " << ended.output;
    EXPECT_LT(ended.seconds, 1.0);
    EXPECT_LT(ended.cpu_seconds, 0.25) << "no spinning on an input that never blocks";
    EXPECT_EQ(ended.output,
              "quovarin : l'entrée standard n'est pas un terminal ; lancez le programme depuis "
              "un terminal.\n");
    EXPECT_EQ(read_file(folder.file("quovarin.don")), data);
    EXPECT_EQ(read_file(folder.file("quovarin.idx")), index);
    // A lock or temporary file left behind would add a name to this list.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"quovarin.don", "quovarin.idx"}));
}

TEST(Refusals, ABadParameterStillGivesTheUsageLinesWithoutATerminal) {
    TempFolder folder;
    const Ended ended = run_without_terminal(folder, {"X"});
    // The same input as in the test above, yet status 0 and no refusal: the parameter is judged
    // before the terminal.
    ASSERT_EQ(ended.status, 0) << ended.output;
    EXPECT_EQ(ended.output,
              "Vous devez lancer QUOVARIN avec le paramètre C ou N.\n\n"
              "QUOVARIN C lancera QUOVARIN en mode d'affichage des évenements critiques.\n"
              "QUOVARIN N lancera QUOVARIN en mode d'affichage normal.\n");
    EXPECT_TRUE(folder.names().empty());
}

TEST(Refusals, TerminalsThatCannotShowTheScreenGetOnlyTheirMessage) {
    struct Case {
        const char* term;  // empty: TERM unset
        const char* message;
    };
    // No type at all, a type without cursor positioning, and a name with no terminfo entry.
    const Case cases[] = {
        {"", "quovarin : terminal inutilisable (la variable TERM n'est pas définie)."},
        {"dumb",
         "quovarin : terminal inutilisable (TERM=dumb) : il ne sait pas placer le curseur."},
        {"no-such-terminal", "quovarin : terminal inutilisable (TERM=no-such-terminal)."},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        test::write_pair(folder.path(), {test::event(24, 12, 2026, "Noël")});
        const std::string data = read_file(folder.file("quovarin.don"));
        PtyTerminal t({.args = {"C"}, .folder = folder.path(), .term = c.term});
        // wait_exit also reads what was written just before the end, so the message is on the
        // screen by now.
        ASSERT_EQ(t.wait_exit(), 1) << c.term << "\n" << t.screen_text();
        EXPECT_FALSE(t.alternate_screen()) << c.term;
        // Only the empty rows after the message are dropped. The longest message fills exactly 80
        // columns; a longer one would wrap and gain a line break here.
        std::string shown = t.screen_text();
        while (!shown.empty() && shown.back() == '\n') shown.pop_back();
        EXPECT_EQ(shown, c.message) << "nothing else follows the message";
        EXPECT_EQ(read_file(folder.file("quovarin.don")), data) << c.term;
    }
}

TEST(Refusals, OutputRedirectedFromATerminalIsRefusedAtOnce) {
    TempFolder folder, out;
    test::write_pair(folder.path(), {test::event(24, 12, 2026, "Noël")});
    const std::string data = read_file(folder.file("quovarin.don"));
    const std::string index = read_file(folder.file("quovarin.idx"));
    // Only the program's standard output goes to the file; its error output stays on the terminal.
    // The shell itself ends with 0, so it prints the program's status for the test to read.
    const std::string script = "'" QV_BINARY "' C >'" + out.file("screen") + "'; echo status=$?";
    PtyTerminal t({.binary = "/bin/sh", .args = {"-c", script}, .folder = folder.path()});
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    // The message is wider than 80 columns and wraps inside "rediriger", after its first letter.
    // No blank falls at the break, so trimming the rows loses nothing and joining them gives the
    // whole text.
    EXPECT_EQ(t.row_text(1) + t.row_text(2),
              "quovarin : la sortie standard n'est pas un terminal ; lancez le programme sans "
              "rediriger sa sortie.")
        << t.screen_text();
    EXPECT_EQ(t.row_text(3), "status=1") << t.screen_text();
    EXPECT_EQ(read_file(out.file("screen")), "") << "nothing drawn into the file";
    EXPECT_EQ(read_file(folder.file("quovarin.don")), data);
    EXPECT_EQ(read_file(folder.file("quovarin.idx")), index);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"quovarin.don", "quovarin.idx"}));
}

}  // namespace
}  // namespace qv::e2e

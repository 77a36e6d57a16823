// The installed command itself: the date from the system clock (made fixed
// with faketime), the exit status, and no colour when the output is a pipe.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::event;

class ToolBinaryTest : public test::ToolTest {
  protected:
    // Runs a shell command line in the test folder; its status and output.
    test::ToolRun shell(const std::string& line) {
        const std::string command = "cd '" + folder.path() + "' && " + line + " 2>&1";
        test::ToolRun r;
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
        const int status = ::pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
};

TEST_F(ToolBinaryTest, AgendaTakesTodayFromTheSystemClock) {
    if (shell("command -v faketime >/dev/null").status != 0) GTEST_SKIP() << "faketime missing";
    write_pair({event(19, 11, 1995, "Dernier jour"), event(4, 11, 1995, "Du jour"),
                event(20, 11, 1995, "Juste après")},
               Settings{15, 7, 300});
    // An AddressSanitizer build accepts the preloaded library only so.
    const auto r = shell("ASAN_OPTIONS=verify_asan_link_order=0 faketime '1995-11-04 12:00:00' " +
                         std::string(QV_TOOL_BINARY) + " agenda");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              " 4/11/1995 Sa  0 aujourd'hui Du jour\n"
              "19/11/1995 Di 15 à venir     Dernier jour\n");
}

TEST_F(ToolBinaryTest, ExitStatusesOfTheCommand) {
    const std::string tool = QV_TOOL_BINARY;
    EXPECT_EQ(shell(tool + " --help >/dev/null").status, 0);
    EXPECT_EQ(shell(tool + " agenda --avance x").status, 2);
    EXPECT_EQ(shell(tool + " agenda").status, 1);  // no files in the folder
}

TEST_F(ToolBinaryTest, AFullOutputIsAFailure) {
    write_pair({event(4, 11, 1995, "Du jour")}, Settings{15, 7, 300});
    const std::string tool = QV_TOOL_BINARY;
    for (const std::string args : {"agenda --date 4/11/1995", "export", "--help", "--version"}) {
        const auto r = shell("{ " + tool + " " + args + " >/dev/full; }");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.out.find("écriture sur la sortie standard impossible : disque plein"),
                  std::string::npos)
            << args << ": " << r.out;
    }
}

}  // namespace
}  // namespace qv

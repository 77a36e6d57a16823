// A first run in an empty folder: the damaged-file question, answered N.
#include <gtest/gtest.h>

#include "e2e/pty_terminal.h"

namespace qv::e2e {
namespace {

TEST(DamagedFile, RefusingLeavesTheAbortMessageReadableAfterExit) {
    TempFolder folder;
    PtyTerminal t({.args = {"c"}, .folder = folder.path(), .fake_time = "2026-12-22 10:00:00"});
    ASSERT_TRUE(t.wait_for_text("Problème de disque. Le fichier de données a pu être endommagé."))
        << t.screen_text();
    EXPECT_EQ(t.row_text(2), "En créer un nouveau  O/N ?");
    t.send("x");
    t.press(Key::end);  // an extended key answers nothing
    t.send("n");
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_NE(t.screen_text().find("\n  Programme avorté ...\n"), std::string::npos)
        << t.screen_text();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no file is created";
}

}  // namespace
}  // namespace qv::e2e

// A user's journeys through the real program in a terminal: first run, typing
// an accented event, leaving by closing the terminal, a second instance.
#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/journey_steps.h"

namespace qv::e2e {
namespace {

TEST(Journeys, FirstRunCreatesAnEmptyPair) {
    TempFolder folder;
    create_pair(folder);
    // The data file has its full size even with no event in it.
    EXPECT_EQ(std::filesystem::file_size(folder.file("quovarin.don")), 279000u);
    // The length 8 is given because the literal contains zero bytes. It reads as four 16-bit
    // numbers, low byte first: 0, 15, 7 and 300.
    EXPECT_EQ(read_file(folder.file("quovarin.idx")),
              std::string("\x00\x00\x0F\x00\x07\x00\x2C\x01", 8));
}

TEST(Journeys, AccentedEventIsShownAndSavedInCodePage437) {
    TempFolder folder;
    create_pair(folder);
    PtyTerminal t(options(folder, "C"));
    ASSERT_TRUE(t.wait_for_text("0 Enreg.")) << t.screen_text();
    EXPECT_NE(t.row_text(1).find(" 22/12/2026 "), std::string::npos) << t.screen_text();
    type_event(t, "Fête à l'école", "24", "12", "2026");
    // The list is drawn again with the new event on its first row.
    ASSERT_TRUE(t.wait_for([&] { return t.row_text(2).find("│ 2") != std::string::npos; }))
        << t.screen_text();
    EXPECT_NE(t.row_text(2).find("│Fête à l'école···"), std::string::npos) << t.screen_text();
    // The figure after the date is the number of days left: 2, from 22 to 24 December.
    EXPECT_NE(t.row_text(2).find("│24/12/2026│ 2"), std::string::npos) << t.screen_text();
    // 80 is 0x50: background 5, magenta, and foreground 0, black.
    EXPECT_EQ(t.attr_at(3, 2), 80) << "coming in two days: black on magenta";
    t.press(Key::esc);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();

    const std::string data = read_file(folder.file("quovarin.don"));
    ASSERT_EQ(data.size(), 279000u);
    // The literal is split after \x82 because "c" is a hexadecimal digit and would otherwise be
    // taken into the escape.
    const std::string text =
        "F\x88te \x85 l'\x82"
        "cole";
    // The text follows its length byte, 14 here: each accented letter counts as one byte.
    EXPECT_EQ(data.substr(8, 1 + text.size()), static_cast<char>(text.size()) + text);
    // Day, month and year precede the text as 16-bit numbers, low byte first: 0x18 = 24, 0x0C = 12
    // and 0x07EA = 2026.
    EXPECT_EQ(data.substr(2, 6), std::string("\x18\x00\x0C\x00\xEA\x07", 6));
    EXPECT_EQ(read_file(folder.file("quovarin.idx")).substr(0, 2), std::string("\x01\x00", 2));
}

TEST(Journeys, ClosingTheTerminalSavesWhatWasTyped) {
    TempFolder folder;
    create_pair(folder);
    PtyTerminal t(options(folder, "N"));
    ASSERT_TRUE(t.wait_for_text("0 Enreg.")) << t.screen_text();
    type_event(t, "Réunion", "5", "1", "2027");
    ASSERT_TRUE(t.wait_for_text("1 Enreg.")) << t.screen_text();
    ::kill(t.pid(), SIGHUP);
    // A hang-up signal with a writable folder is a normal ending: the save succeeds and the status
    // is 0.
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    EXPECT_EQ(read_file(folder.file("quovarin.idx")).substr(0, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(read_file(folder.file("quovarin.don")).substr(9, 7), "R\x82union");
}

TEST(Journeys, ClosingTheWindowInADialogueSavesTheChanges) {
    TempFolder folder;
    create_pair(folder);
    PtyTerminal t(options(folder, "C"));
    ASSERT_TRUE(t.wait_for_text("0 Enreg.")) << t.screen_text();
    t.press(Key::f6);
    ASSERT_TRUE(t.wait_for_text("F8=Retour au menu principal")) << t.screen_text();
    t.press(Key::f1);  // 16 days ahead
    // Waits until the new setting is on the screen, so the terminal is not closed before the key
    // has been handled.
    ASSERT_TRUE(t.wait_for_text("Préven. 16 jours avant")) << t.screen_text();
    t.hang_up();
    ASSERT_EQ(t.wait_exit(), 0);
    // Only the second number differs from a new pair: 0x10 = 16 instead of 0x0F = 15. The change
    // is saved although the dialogue was never left.
    EXPECT_EQ(read_file(folder.file("quovarin.idx")),
              std::string("\x00\x00\x10\x00\x07\x00\x2C\x01", 8));
}

TEST(Journeys, SecondInstanceInTheSameFolderIsRefused) {
    TempFolder folder;
    create_pair(folder);
    PtyTerminal first(options(folder, "N"));
    // The first instance must show its list before the second starts; otherwise either of them
    // could be the one refused.
    ASSERT_TRUE(first.wait_for_text("0 Enreg.")) << first.screen_text();

    PtyTerminal second(options(folder, "N"));
    const auto status = second.wait_exit();
    // The status is empty if the program did not end in time, so this check has to come before
    // *status.
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    EXPECT_NE(second.screen_text().find("Quovarines est déjà lancé dans ce dossier"),
              std::string::npos)
        << second.screen_text();

    // The refusal must not disturb the first instance, which still ends normally, and nothing but
    // the pair may remain in the folder.
    first.press(Key::esc);
    EXPECT_EQ(first.wait_exit(), 0);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"quovarin.don", "quovarin.idx"}));
}

// quovarin-outil on the same folder, its output as a terminal shows it.
std::pair<std::optional<int>, std::string> companion(const TempFolder& folder,
                                                     std::vector<std::string> args) {
    PtyTerminal t({.binary = QV_TOOL_BINARY,
                   .args = std::move(args),
                   .folder = folder.path(),
                   .fake_time = "2026-12-22 10:00:00",
                   .extra_env = {{"NO_COLOR", "1"}}});
    // The screen is read only after the exit, when the output is complete. An empty status
    // compares unequal to 0, so a run that hangs fails the callers' checks.
    const auto status = t.wait_exit();
    return {status, t.screen_text()};
}

TEST(Journeys, CompanionAndFullScreenEditTheSameDiary) {
    TempFolder folder;
    create_pair(folder);
    // The companion adds the first event with no full screen open, so the session that follows has
    // to read it from the disk.
    auto [added, added_out] = companion(folder, {"ajouter", "31/12/2026", "Réveillon chez Noé"});
    ASSERT_EQ(added, 0) << added_out;

    {
        PtyTerminal t(options(folder, "C"));
        // The rows may come after the frame's count: wait for the row itself.
        ASSERT_TRUE(t.wait_for_text("1 Enreg.")) << t.screen_text();
        EXPECT_TRUE(t.wait_for([&] {
            return t.row_text(2).find("│Réveillon chez Noé···") != std::string::npos;
        })) << t.screen_text();
        type_event(t, "Noël en famille", "25", "12", "2026");
        ASSERT_TRUE(t.wait_for_text("2 Enreg.")) << t.screen_text();
        // The full screen holds the diary: the companion changes nothing meanwhile.
        auto [refused, refused_out] = companion(folder, {"supprimer", "--texte", "noe", "--tous"});
        // The refusal comes while t is still running; the block closes that session before the
        // companion is used again.
        EXPECT_EQ(refused, 1);
        EXPECT_NE(refused_out.find("quovarin est lancé dans le dossier"), std::string::npos)
            << refused_out;
        t.press(Key::esc);
        ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    }

    // "noel" finds "Noël": the search ignores case and accents. 25 December 2026 is a Friday,
    // three days after the fixed clock's date.
    auto [found, found_out] = companion(folder, {"chercher", "noel"});
    EXPECT_EQ(found, 0);
    EXPECT_NE(found_out.find("25/12/2026 Ve  3 à venir     Noël en famille"), std::string::npos)
        << found_out;
    // Now that the full screen has ended, the deletion is accepted, and the lower-case "réveillon"
    // matches "Réveillon".
    auto [deleted, deleted_out] = companion(folder, {"supprimer", "--texte", "réveillon"});
    EXPECT_EQ(deleted, 0) << deleted_out;

    // A last session confirms that the companion's deletion reached the files: one event is left,
    // the one typed in the full screen.
    PtyTerminal t(options(folder, "N"));
    ASSERT_TRUE(t.wait_for_text("1 Enreg.")) << t.screen_text();
    EXPECT_TRUE(t.wait_for([&] {
        return t.row_text(2).find("│Noël en famille···") != std::string::npos;
    })) << t.screen_text();
    t.press(Key::esc);
    EXPECT_EQ(t.wait_exit(), 0);
}

}  // namespace
}  // namespace qv::e2e

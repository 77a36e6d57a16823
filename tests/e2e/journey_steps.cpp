/*
 * Gives the end-to-end tests their common start and steps: launch options with a fixed clock, an
 * empty pair made by the program itself, and typing at the event list. Creating the pair takes a
 * complete run that ends by asking for a relaunch, so a test opens a second terminal to work on
 * it. The ASSERT checks here leave only the helper; the calling test goes on and has to check the
 * result it needs.
 */
#include "e2e/journey_steps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace qv::e2e {

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A missing file reads as an empty string, which lets callers poll for a file's contents.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RunOptions options(const TempFolder& folder, const char* mode) {
    // The fixed clock keeps the dates and the days left the same on every run.
    return {.args = {mode}, .folder = folder.path(), .fake_time = "2026-12-22 10:00:00"};
}

void create_pair(const TempFolder& folder) {
    PtyTerminal t(options(folder, "N"));
    ASSERT_TRUE(t.wait_for_text("En créer un nouveau  O/N ?")) << t.screen_text();
    t.send("o");
    ASSERT_TRUE(t.wait_for_text("Créer un nouveau fichier et effacer l'actuel O/N ?"))
        << t.screen_text();
    // The two questions are answered with "o" and then "O", so both cases of the letter are
    // exercised.
    t.send("O");
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_NE(t.screen_text().find("Fichier reconstitué avec succès. Relancez le programme..."),
              std::string::npos)
        << t.screen_text();
}

bool wait_for_list(PtyTerminal& t, int count) {
    const std::string label = std::to_string(count) + " Enreg.";
    return t.wait_for([&] {
        const std::string top = t.row_text(1);
        return top.find(label) != std::string::npos && top.find(':') != std::string::npos &&
               t.row_text(22).starts_with("╚") &&
               t.row_text(24).find("F7=Quitte") != std::string::npos &&
               t.row_text(25).find("F5=") != std::string::npos;
    });
}

void type_event(PtyTerminal& t, std::string_view utf8, const char* day, const char* month,
                const char* year) {
    t.press(Key::f1);
    ASSERT_TRUE(t.wait_for_text("Entrée=Confirmation")) << t.screen_text();
    t.send(utf8);
    t.press(Key::enter);
    // Nothing is awaited after the last Enter; a caller that needs the event in the list must wait
    // for the new count.
    for (const char* field : {day, month, year}) {
        t.send(field);
        t.press(Key::enter);
    }
}

std::string first_text_on_disk(const TempFolder& folder) {
    const std::string data = read_file(folder.file("quovarin.don"));
    if (data.size() < 9) return {};
    // The length byte is read as unsigned so that a text of 128 bytes or more does not give a
    // negative length.
    const auto length = static_cast<unsigned char>(data[8]);
    return data.substr(9, length);
}

}  // namespace qv::e2e

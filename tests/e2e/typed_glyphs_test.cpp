// Characters typed into the real program and texts read from its files: a
// glyph of the control range is text (a typed ♥ is no Ctrl-C), a character
// the code page lacks takes its closest form, and stored bytes 01..1F and 7F
// are drawn as their glyphs on every terminal.
#include <gtest/gtest.h>

#include "e2e/journey_steps.h"
#include "support/events.h"
#include "support/latin1_locale.h"
#include "text/cp437.h"

namespace qv::e2e {
namespace {

constexpr std::size_t kRecord = 279;

// The text of record `n` (from 1) of the data file, as code page 437 bytes.
std::string text_on_disk(const std::string& data, int n) {
    const std::size_t at = kRecord * static_cast<std::size_t>(n - 1) + 8;
    return data.substr(at + 1, static_cast<unsigned char>(data[at]));
}

// The 32 glyphs of bytes 01..1F and 7F.
std::string control_range_bytes() {
    std::string bytes;
    for (int b = 1; b < 32; ++b) bytes += static_cast<char>(b);
    return bytes + '\x7F';
}

TEST(TypedGlyphs, EachCharacterIsStoredAndShownAsText) {
    struct Case {
        std::string typed;   // UTF-8, as the terminal sends it
        std::string stored;  // code page 437
    };
    const Case cases[] = {
        {to_utf8(control_range_bytes()), control_range_bytes()},
        {"Saint-Valentin ♥", "Saint-Valentin \x03"},
        {"← retour ◘ ♪ ◙ ○", "\x1B retour \x08 \x0D \x0A \x09"},
        {"§ 10 €", "\x15 10 EUR"},
        {"Île, ı, Œuvre", "Ile, i, OEuvre"},
        {"Noël à l'école",
         "No\x89l \x85 l'\x82"
         "cole"},
    };
    TempFolder folder;
    test::write_pair(folder.path(), {});
    PtyTerminal t(options(folder, "N"));
    ASSERT_TRUE(wait_for_list(t, 0)) << t.screen_text();
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ++count;
        // One day each, in the order typed: the save's sort keeps that order.
        type_event(t, c.typed, std::to_string(count).c_str(), "1", "2027");
        std::string shown = to_utf8(c.stored);
        for (std::size_t i = c.stored.size(); i < 56; ++i) shown += "·";
        const std::string row = "   " + std::to_string(count) + "│" + shown + "│ " +
                                std::to_string(count) + "/ 1/2027│";
        ASSERT_TRUE(t.wait_for([&] {
            return wait_for_list(t, count) && t.row_text(count + 1).find(row) != std::string::npos;
        })) << row
            << "\n"
            << t.screen_text();
    }
    // On the list, typed glyphs of control bytes do nothing: ♥ is no Ctrl-C,
    // ← no Esc, ♪ and ◙ no Enter.
    t.send("♥←♪◙○◘");
    EXPECT_FALSE(t.wait_exit(300).has_value()) << t.screen_text();
    ASSERT_TRUE(wait_for_list(t, count)) << t.screen_text();
    t.press(Key::esc);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();

    const std::string data = read_file(folder.file("quovarin.don"));
    ASSERT_EQ(data.size(), 1000 * kRecord);
    for (int n = 1; n <= count; ++n) EXPECT_EQ(text_on_disk(data, n), cases[n - 1].stored) << n;
}

class StoredGlyphs : public ::testing::TestWithParam<const char*> {};

TEST_P(StoredGlyphs, ControlBytesOfStoredTextsAreDrawnAsGlyphs) {
    TempFolder folder;
    EventRecord all = test::event(6, 1, 2027, "x");
    all.text = std::string(1, '\0') + control_range_bytes();
    test::write_pair(folder.path(), {test::event(5, 1, 2027, "• Réunion ♪ chorale"), all});
    RunOptions run = options(folder, "N");
    run.term = GetParam();
    PtyTerminal t(run);
    ASSERT_TRUE(t.wait_for([&] { return wait_for_list(t, 2) && t.row_text(3).ends_with("Me ║"); }))
        << t.screen_text();
    std::string dots;
    for (int i = 0; i < 37; ++i) dots += "·";
    EXPECT_EQ(t.row_text(2), "║    1│• Réunion ♪ chorale" + dots + "│ 5/ 1/2027│Ma ║")
        << t.screen_text();
    EXPECT_EQ(t.cp437_at(8, 3), ' ') << "00 is a blank";
    for (int i = 1; i <= 32; ++i)
        EXPECT_EQ(t.cp437_at(8 + i, 3), static_cast<std::uint8_t>(all.text[i])) << i;
    EXPECT_TRUE(t.row_text(3).ends_with("·│ 6/ 1/2027│Me ║")) << t.screen_text();
    t.press(Key::esc);
    EXPECT_EQ(t.wait_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, StoredGlyphs, ::testing::ValuesIn(kTerminalTypes),
                         [](const auto& instance) { return terminal_test_name(instance.param); });

TEST(Latin1Terminal, KeysAndScreenAreInTheLocalesCharacterSet) {
    const auto locpath = test::latin1_locpath();
    if (!locpath) GTEST_SKIP() << "localedef could not make " << test::kLatin1Locale;
    TempFolder folder;
    test::write_pair(folder.path(), {test::event(5, 1, 2027, "Noël ♥ à l'école")});
    RunOptions run = options(folder, "N");
    run.lang = test::kLatin1Locale;
    run.extra_env.emplace_back("LOCPATH", *locpath);
    run.latin1 = true;
    PtyTerminal t(run);
    ASSERT_TRUE(t.wait_for([&] {
        return t.row_text(25).find("F5=Affichage") != std::string::npos;
    })) << t.screen_text();
    // Frames in the terminal's line-drawing set, texts in ISO-8859-1; a glyph
    // the set lacks shows as "?".
    EXPECT_EQ(t.row_text(1).substr(0, t.row_text(1).find(" N°")), "┌─") << t.screen_text();
    EXPECT_NE(t.row_text(2).find("│    1│Noël ? à l'école··"), std::string::npos)
        << t.screen_text();
    EXPECT_NE(t.row_text(24).find("P.préc./P.suiv."), std::string::npos) << t.screen_text();

    t.press(Key::f1);
    ASSERT_TRUE(t.wait_for_text("Entrée=Confirmation")) << t.screen_text();
    t.send("F\xEAte \xA7\xB5");  // Fête §µ, typed on a Latin-1 keyboard
    t.press(Key::enter);
    for (const char* field : {"6", "1", "2027"}) {
        t.send(field);
        t.press(Key::enter);
    }
    EXPECT_TRUE(t.wait_for([&] {
        return t.row_text(3).find("│    2│Fête §µ···") != std::string::npos;
    })) << t.screen_text();
    t.press(Key::esc);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    const std::string data = read_file(folder.file("quovarin.don"));
    EXPECT_EQ(text_on_disk(data, 2), "F\x88te \x15\xE6");
}

}  // namespace
}  // namespace qv::e2e

// The companion under a locale whose character set is ISO-8859-1: texts of
// the command line read in it, messages and listings written in it, file
// names and the machine forms left alone.
#include "tool/locale_text.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/latin1_locale.h"
#include "text/cp437.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::event;

// Hands the character set to each run as an argument, so a test can mix such runs with the
// fixture's own reading of the files.
class LocaleTextTest : public test::ToolTest {
  protected:
    test::ToolRun latin1(std::vector<std::string> args) {
        return run(std::move(args), "", false, LocaleCharset("ISO-8859-1"));
    }
};

TEST_F(LocaleTextTest, TextsOfTheCommandLineAreReadInTheLocalesSet) {
    write_pair({});
    EXPECT_EQ(latin1({"ajouter", "20/07/2027", "F\xEAte \xA7"}).status, 0);
    ASSERT_EQ(read_events().size(), 1u);
    // Two conversions show here: ê is EA in ISO-8859-1 and 88 on disk, § is A7 and 15.
    EXPECT_EQ(read_events()[0].text, "F\x88te \x15") << "code page 437 on disk";
    EXPECT_NE(latin1({"chercher", "f\xEAte"}).out.find("F\xEAte \xA7"), std::string::npos);
    // The text is given back as the listing wrote it, and must still match the stored event.
    EXPECT_EQ(latin1({"supprimer", "--texte", "F\xEAte \xA7", "--date", "20/07/2027"}).status, 0);
    EXPECT_TRUE(read_events().empty());
}

TEST_F(LocaleTextTest, MessagesAndListingsAreWrittenInItMachineFormsStayUtf8) {
    write_pair({event(24, 12, 2027, "Noël")});
    EXPECT_EQ(latin1({"liste", "--date", "20/12/2027"}).out,
              "24/12/2027 Ve  4 \xE0 venir     No\xEBl\n");
    EXPECT_NE(latin1({"liste", "--date", "20/12/2027", "--format", "json"}).out.find("Noël"),
              std::string::npos);
    EXPECT_NE(latin1({"export"}).out.find("SUMMARY:Noël"), std::string::npos);
    const test::ToolRun note = latin1({"ajouter", "1/1/2028", "10 \xA4 \xBD"});
    EXPECT_EQ(note.status, 0);
    // C3 is the first byte of é or à in UTF-8, so finding it would betray unconverted text.
    EXPECT_EQ(note.err.find('\xC3'), std::string::npos) << "no UTF-8 in the note: " << note.err;
    // The ¤ typed as A4 is not in code page 437 and becomes "?", while ½ is and comes back as BD.
    EXPECT_NE(note.err.find("10 ? \xBD"), std::string::npos) << note.err;
    const test::ToolRun bad = latin1({"ajouter", "31/13/2026", "x"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.find('\xC3'), std::string::npos) << "no UTF-8 in the message: " << bad.err;
    EXPECT_NE(bad.err.find('\xAB'), std::string::npos) << "its « in ISO-8859-1: " << bad.err;
}

TEST(LocaleStream, ACharacterCutBetweenTwoWritesOrTwoChunksComesWhole) {
    std::ostringstream target;
    {
        // The inner block ends the stream before target is read.
        LocaleStream out(target, LocaleCharset("ISO-8859-1"));
        // C3 opens an é whose A9 comes with the next write; it has to be held back until then and
        // come out as one E9.
        out << std::string(20000, 'a') << "\xC3";
        out << "\xA9t\xC3";
        out << "\xA9" << std::flush;
        // C3 is byte 16384 of this line and A9 byte 16385, so a cut at 16384 falls inside the é.
        const std::string long_line = std::string(16383, 'b') + "\xC3\xA9";
        out << long_line << std::flush;
    }
    EXPECT_EQ(target.str(),
              std::string(20000, 'a') + "\xE9t\xE9" + std::string(16383, 'b') + "\xE9");
}

TEST_F(LocaleTextTest, FileNamesPassAsTheyAre) {
    write_pair({event(24, 12, 2026, "Noël")});
    // The EA byte is not valid UTF-8 here; converting the name would put the file elsewhere and
    // the read below would miss it.
    const std::string name = folder.file("f\xEAte.ics");
    EXPECT_EQ(latin1({"export", "--sortie", name}).status, 0);
    EXPECT_NE(read_text("f\xEAte.ics").find("SUMMARY:Noël"), std::string::npos);
}

}  // namespace
}  // namespace qv

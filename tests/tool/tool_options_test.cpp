#include "tool/tool_options.h"

#include <gtest/gtest.h>

#include "tool/tool_fixture.h"

namespace qv {
namespace {

TEST(ToolOptionsTest, OptionsGoAnywhereWithTheirValueJoinedOrApart) {
    const auto parsed = parse_tool_options(
        {"--dossier=/tmp/d", "import", "--essai", "f.ics", "--date", "04/11/1995", "--format=csv"});
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(parsed));
    const ToolOptions& o = std::get<ToolOptions>(parsed);
    EXPECT_EQ(o.command, ToolCommand::import_events);
    EXPECT_EQ(o.folder, "/tmp/d");
    EXPECT_EQ(o.input, "f.ics");
    EXPECT_TRUE(o.dry_run);
    EXPECT_EQ(o.today, (CivilDate{4, 11, 1995}));
    EXPECT_EQ(o.format, FileFormat::csv);

    const auto years = parse_tool_options({"export", "--annees", "2026-2030"});
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(years));
    EXPECT_EQ(std::get<ToolOptions>(years).feast_years->last, 2030);
}

class ToolUsageTest : public test::ToolTest {};

TEST_F(ToolUsageTest, BadUsageExitsWithStatus2AndAPointerToTheHelp) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "commande manquante"},
        {{"liste"}, "commande inconnue « liste »"},
        {{"agenda", "--bidule"}, "option inconnue « --bidule »"},
        {{"agenda", "--avance"}, "l'option --avance attend une valeur"},
        {{"agenda", "--avance", "100"},
         "--avance : « 100 » n'est pas un nombre de jours de 0 à 99"},
        {{"agenda", "--retard", "-1"}, "--retard : « -1 »"},
        {{"agenda", "--date", "31/13/2026"}, "--date : « 31/13/2026 » n'est pas une date"},
        {{"agenda", "--date", "1/1/1899"}, "--date : « 1/1/1899 »"},
        {{"agenda", "--essai"}, "l'option --essai ne s'applique pas à agenda"},
        {{"export", "--avance", "3"}, "l'option --avance ne s'applique pas à export"},
        {{"export", "--format", "pdf"}, "--format : « pdf » inconnu (ics ou csv)"},
        {{"export", "--format", "tsv"}, "--format : « tsv » inconnu (ics ou csv)"},
        {{"agenda", "--format", "ics"}, "--format : « ics » inconnu pour agenda (text ou tsv)"},
        {{"export", "--annees", "2027-2026"}, "--annees : « 2027-2026 »"},
        {{"export", "de", "trop"}, "argument en trop « de »"},
        {{"import"}, "import attend un seul fichier"},
        {{"import", "a.ics", "b.ics"}, "import attend un seul fichier"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_TRUE(r.err.starts_with("quovarin-outil : ")) << r.err;
        EXPECT_TRUE(r.err.ends_with("\nEssayez « quovarin-outil --help ».\n")) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(ToolUsageTest, VersionAndAgendaFormats) {
    const auto v = run({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "quovarin-outil (Quovarines) 1.0\n");
    for (const auto& [value, format] :
         {std::pair{"tsv", OutputFormat::tsv}, std::pair{"text", OutputFormat::text}}) {
        const auto parsed = parse_tool_options({"agenda", "--format", value});
        ASSERT_TRUE(std::holds_alternative<ToolOptions>(parsed)) << value;
        EXPECT_EQ(std::get<ToolOptions>(parsed).output_format, format);
    }
}

TEST_F(ToolUsageTest, HelpGoesToStandardOutput) {
    for (const char* flag : {"--help", "-h"}) {
        const auto r = run({"agenda", flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.starts_with("Usage : quovarin-outil COMMANDE [OPTIONS]\n")) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
}  // namespace qv

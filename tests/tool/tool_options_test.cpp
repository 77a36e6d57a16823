/*
 * Checks how the words of a command line become a ToolOptions value, and what the tool says when
 * they cannot. Some tests call parse_tool_options directly and look inside the variant it returns;
 * the others go through the fixture's run() and see what a shell user sees: exit status, standard
 * output and standard error. A refusal has status 2, an empty standard output, and a message
 * framed by the tool's name and a pointer to --help.
 */
#include "tool/tool_options.h"

#include <gtest/gtest.h>

#include "tool/tool_fixture.h"

namespace qv {
namespace {

TEST(ToolOptionsTest, OptionsGoAnywhereWithTheirValueJoinedOrApart) {
    // The command comes second, and --essai takes no value: "f.ics" after it must therefore become
    // the input file and not be swallowed by the option. "--dossier" and "--format" carry their
    // value after "=", "--date" takes the next word.
    const auto parsed = parse_tool_options(
        {"--dossier=/tmp/d", "import", "--essai", "f.ics", "--date", "04/11/1995", "--format=csv"});
    // std::get throws when the variant holds the other alternative; the fatal assertion ends the
    // test with a plain failure first.
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(parsed));
    const ToolOptions& o = std::get<ToolOptions>(parsed);
    EXPECT_EQ(o.command, ToolCommand::import_events);
    EXPECT_EQ(o.folder, "/tmp/d");
    EXPECT_EQ(o.input, "f.ics");
    EXPECT_TRUE(o.dry_run);
    EXPECT_EQ(o.today, (CivilDate{4, 11, 1995}));
    EXPECT_EQ(o.format, FileFormat::csv);

    // After "--" every word is an operand, so that a text may begin with "-".
    const auto dash = parse_tool_options({"ajouter", "01/01/2027", "--", "-", "--essai"});
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(dash));
    // The "--" itself is dropped and is not an operand, while the "--essai" behind it stays a
    // plain word, which is why dry_run must still be false.
    EXPECT_EQ(std::get<ToolOptions>(dash).operands,
              (std::vector<std::string>{"01/01/2027", "-", "--essai"}));
    EXPECT_FALSE(std::get<ToolOptions>(dash).dry_run);

    // supprimer's --date is the events' day, not today.
    const auto deletion = parse_tool_options({"supprimer", "--date", "5/1/2027"});
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(deletion));
    EXPECT_EQ(std::get<ToolOptions>(deletion).event_date, (CivilDate{5, 1, 2027}));
    EXPECT_FALSE(std::get<ToolOptions>(deletion).today);

    const auto years = parse_tool_options({"export", "--annees", "2026-2030"});
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(years));
    EXPECT_EQ(std::get<ToolOptions>(years).feast_years->last, 2030);
}

class ToolUsageTest : public test::ToolTest {};

TEST_F(ToolUsageTest, BadUsageExitsWithStatus2AndAPointerToTheHelp) {
    const struct {
        std::vector<std::string> args;
        // A fragment looked for anywhere in standard error, so an entry may give just the part
        // that tells its case, such as "--retard : « -1 »". That entry also shows that a word
        // beginning with "-" is taken as the option's value and then refused by its range, not
        // read as an unknown option.
        const char* message;
    } cases[] = {
        {{}, "commande manquante"},
        {{"lister"}, "commande inconnue « lister »"},
        {{"agenda", "--bidule"}, "option inconnue « --bidule »"},
        {{"agenda", "--avance"}, "l'option --avance attend une valeur"},
        {{"agenda", "--avance", "100"},
         "--avance : « 100 » n'est pas un nombre de jours de 0 à 99"},
        {{"agenda", "--retard", "-1"}, "--retard : « -1 »"},
        {{"agenda", "--date", "31/13/2026"}, "--date : « 31/13/2026 » n'est pas un jour"},
        {{"agenda", "--date", "1/1/1899"}, "--date : « 1/1/1899 »"},
        {{"agenda", "--essai"}, "l'option --essai ne s'applique pas à agenda"},
        {{"export", "--avance", "3"}, "l'option --avance ne s'applique pas à export"},
        {{"export", "--format", "pdf"}, "--format : « pdf » inconnu (ics ou csv)"},
        {{"export", "--format", "tsv"}, "--format : « tsv » inconnu (ics ou csv)"},
        {{"agenda", "--format", "ics"},
         "--format : « ics » inconnu pour agenda (text, tsv ou json)"},
        {{"export", "--annees", "2027-2026"}, "--annees : « 2027-2026 »"},
        {{"export", "de", "trop"}, "argument en trop « de »"},
        {{"import"}, "import attend un seul fichier"},
        {{"import", "a.ics", "b.ics"}, "import attend un seul fichier"},
        {{"export", "--format", "json"}, "--format : « json » inconnu (ics ou csv)"},
        {{"agenda", "--format", "csv"}, "« csv » inconnu pour agenda (text, tsv ou json)"},
        {{"ajouter", "--format", "json", "1/1/2027", "x"},
         "l'option --format ne s'applique pas à ajouter"},
        {{"liste", "--tous"}, "l'option --tous ne s'applique pas à liste"},
        {{"agenda", "--de", "01/01/2027"}, "l'option --de ne s'applique pas à agenda"},
        {{"liste", "--a", "31/02/2027x"}, "--a : « 31/02/2027x » n'est pas un jour"},
        {{"liste", "--de", "lendemain"}, "--de : « lendemain » n'est pas un jour"},
        {{"sync", "--si-libre"}, "sync attend un seul dossier vdir"},
        {{"agenda", "--si-libre"}, "l'option --si-libre ne s'applique pas à agenda"},
        {{"creer", "x"}, "argument en trop « x »"},
        {{"chercher", "--texte", "x"}, "l'option --texte ne s'applique pas à chercher"},
        {{"ajouter"}, "ajouter attend une date et un texte"},
        {{"chercher"}, "chercher attend au moins un mot"},
        {{"liste", "mot"}, "argument en trop « mot »"},
        {{"supprimer", "--essai"}, "supprimer attend --date JJ/MM/AAAA, --texte MOTS ou les deux"},
    };
    for (const auto& c : cases) {
        // No diary files are written by this test. A missing pair gives status 1, so the status 2
        // expected here also shows that the arguments are judged before the files are opened.
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_TRUE(r.err.starts_with("quovarin-outil : ")) << r.err;
        EXPECT_TRUE(r.err.ends_with("\nEssayez « quovarin-outil --help ».\n")) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(ToolUsageTest, VersionAndAgendaFormats) {
    // No command is given, which would otherwise be refused with "commande manquante".
    const auto v = run({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "quovarin-outil (Quovarines) 1.0\n");
    // std::pair deduces const char* for both names; the list needs its two elements to have one
    // type.
    for (const auto& [value, format] :
         {std::pair{"tsv", OutputFormat::tsv}, std::pair{"text", OutputFormat::text}}) {
        const auto parsed = parse_tool_options({"agenda", "--format", value});
        ASSERT_TRUE(std::holds_alternative<ToolOptions>(parsed)) << value;
        // For agenda the value of --format lands in output_format, whereas for import the first
        // test finds it in format. The two accept different names: ics or csv on one side, text,
        // tsv or json on the other.
        EXPECT_EQ(std::get<ToolOptions>(parsed).output_format, format);
    }
}

TEST_F(ToolUsageTest, HelpGoesToStandardOutput) {
    for (const char* flag : {"--help", "-h"}) {
        // The flag stands after a valid command and still wins over running it. Help that was
        // asked for is a result, hence status 0 and an empty standard error, unlike the pointer to
        // the help after bad usage.
        const auto r = run({"agenda", flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.starts_with("Usage : quovarin-outil COMMANDE [OPTIONS]\n")) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
}  // namespace qv

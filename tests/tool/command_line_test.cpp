/*
 * Checks the tool's command line at two levels. Some tests call parse_tool_options directly and
 * look into the ToolOptions it returns; the others run a whole command through the fixture and
 * compare its status, standard output and error text. The help tests walk verb_table and
 * option_table, so an entry added to either is tested without a change here. lines_of and columns
 * serve them to measure the width of the help.
 */
#include "tool/command_line.h"

#include <gtest/gtest.h>

#include "tool/tool_fixture.h"
#include "tool/verb_table.h"

namespace qv {
namespace {

TEST(ToolOptionsTest, OptionsGoAnywhereWithTheirValueJoinedOrApart) {
    // The verb comes second here, after an option. --essai takes no value, so the word after it
    // stays an operand, whereas --date takes the next word as its own.
    const auto parsed = parse_tool_options(
        {"--dossier=/tmp/d", "import", "--essai", "f.ics", "--date", "04/11/1995", "--format=csv"});
    // An ASSERT, since std::get on the next line throws when the variant holds something else.
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(parsed));
    const ToolOptions& o = std::get<ToolOptions>(parsed);
    EXPECT_EQ(o.verb, "import");
    EXPECT_EQ(o.folder, "/tmp/d");
    EXPECT_EQ(o.operands, std::vector<std::string>{"f.ics"});
    EXPECT_TRUE(o.dry_run);
    EXPECT_EQ(o.today, (CivilDate{4, 11, 1995}));
    EXPECT_EQ(o.format, FileFormat::csv);

    // After "--" every word is an operand, so that a text may begin with "-".
    const auto dash = parse_tool_options({"ajouter", "01/01/2027", "--", "-", "--essai"});
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(dash));
    EXPECT_EQ(std::get<ToolOptions>(dash).operands,
              (std::vector<std::string>{"01/01/2027", "-", "--essai"}));
    // The "--essai" after "--" is part of the text, so it must not turn the dry run on.
    EXPECT_FALSE(std::get<ToolOptions>(dash).dry_run);

    // supprimer's --jour is the events' day; --date stays today, as for every verb.
    const auto deletion =
        parse_tool_options({"supprimer", "--jour", "5/1/2027", "--date", "1/1/2027"});
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(deletion));
    // The two days differ, so that a mix-up of --jour and --date would show.
    EXPECT_EQ(std::get<ToolOptions>(deletion).event_date, (CivilDate{5, 1, 2027}));
    EXPECT_EQ(std::get<ToolOptions>(deletion).today, (CivilDate{1, 1, 2027}));

    // Day words count from --date, wherever it comes; "-3" is a day, not an option.
    const auto words = parse_tool_options(
        {"liste", "--de", "-3", "--a", "Demain", "--date", "31/12/2026", "--dossier", "d"});
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(words));
    // Three days back from 31/12/2026, although --date comes later on the line: day words can only
    // be worked out once the whole line is read.
    EXPECT_EQ(std::get<ToolOptions>(words).from, (CivilDate{28, 12, 2026}));
    // The day after 31/12/2026 falls in the next year; the capital of "Demain" does not matter.
    EXPECT_EQ(std::get<ToolOptions>(words).to, (CivilDate{1, 1, 2027}));
    EXPECT_TRUE(std::get<ToolOptions>(words).folder_given);
    const auto day = parse_tool_options({"supprimer", "--jour", "lundi", "--date", "24/12/2026"});
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(day));
    // 24/12/2026 is a Thursday, so "lundi" is the Monday that follows it, not the one before.
    EXPECT_EQ(std::get<ToolOptions>(day).event_date, (CivilDate{28, 12, 2026}));

    const auto years = parse_tool_options({"export", "--annees", "2026-2030"});
    ASSERT_TRUE(std::holds_alternative<ToolOptions>(years));
    EXPECT_EQ(std::get<ToolOptions>(years).feast_years->last, 2030);
}

// TEST_F names the suite after its class; deriving gives these tests their own name over the
// shared fixture.
class ToolUsageTest : public test::ToolTest {};

// The lines come without their newline, and a blank line is kept as an empty string.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

// Counts the characters of UTF-8 text by skipping continuation bytes (10xxxxxx): "é" is C3 A9,
// where C3 counts and A9 does not, so it takes one column. A plain size() would make accented
// French lines look too long.
std::size_t columns(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST_F(ToolUsageTest, BadUsageExitsWithStatus2AndAPointerToTheHelp) {
    // Messages are parts of the full error text. Some cases also fix which check speaks first:
    // "--essai=oui" is blamed for its value even with agenda, where --essai does not apply at all.
    // "--retard -1" shows that a word beginning with "-" is still taken as the value. The days
    // ending in "x" are refused for that letter; without it, a day past its month's end is
    // accepted with a note, as a later test shows.
    const struct {
        std::vector<std::string> args;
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
        {{"supprimer", "--essai"}, "supprimer attend --jour JJ/MM/AAAA, --texte MOTS ou les deux"},
        {{"supprimer", "--date", "1/1/2027"}, "supprimer attend --jour JJ/MM/AAAA"},
        {{"supprimer", "--jour", "30/02/2027x"}, "--jour : « 30/02/2027x » n'est pas un jour"},
        {{"agenda", "--jour", "1/1/2027"}, "l'option --jour ne s'applique pas à agenda"},
        {{"agenda", "--essai=oui"}, "l'option --essai ne prend pas de valeur"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_TRUE(r.err.starts_with("quovarin-outil : ")) << r.err;
        // After a verb, its own help; before one, the list of verbs.
        const bool verb = !c.args.empty() && c.args[0] != "lister";
        // This relies on the table: apart from the empty command and "lister", the first word of a
        // case is a known verb. A case with another unknown verb, or with an option first, needs
        // the condition above extended.
        const std::string help =
            verb ? "quovarin-outil " + c.args[0] + " --help" : "quovarin-outil --help";
        EXPECT_TRUE(r.err.ends_with("\nEssayez « " + help + " ».\n")) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Errors must leave standard output empty, so that a program reading it does not take a
        // message for data.
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(ToolUsageTest, VersionAndAgendaFormats) {
    const auto v = run({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "quovarin-outil (Quovarines) 1.0\n");
    // std::pair deduces const char* from both literals; the list needs elements of one type, and
    // "tsv" and "text" are arrays of different lengths.
    for (const auto& [value, format] :
         {std::pair{"tsv", OutputFormat::tsv}, std::pair{"text", OutputFormat::text}}) {
        const auto parsed = parse_tool_options({"agenda", "--format", value});
        ASSERT_TRUE(std::holds_alternative<ToolOptions>(parsed)) << value;
        EXPECT_EQ(std::get<ToolOptions>(parsed).output_format, format);
    }
}

TEST_F(ToolUsageTest, ADayPastItsMonthsEndIsNotedWhereverADayIsRead) {
    // The days in excess run on into the next month: February 2027 has 28 days, so the 31st is
    // three days past its end, 03/03/2027. The note writes the day as JJ/MM/AAAA even when it was
    // given as 2027-04-31.
    const struct {
        std::vector<std::string> args;
        const char* note;
    } cases[] = {
        {{"liste", "--de", "31/02/2027"}, "--de : 31/02/2027 n'existe pas : c'est le 03/03/2027"},
        {{"liste", "--a", "2027-04-31"}, "--a : 31/04/2027 n'existe pas : c'est le 01/05/2027"},
        {{"--date", "29/02/2027", "agenda"},
         "--date : 29/02/2027 n'existe pas : c'est le 01/03/2027"},
        {{"supprimer", "--jour", "31/06/2027", "--essai"},
         "--jour : 31/06/2027 n'existe pas : c'est le 01/07/2027"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_NE(r.err.find("quovarin-outil : note : " + std::string(c.note)), std::string::npos)
            << r.err;
    }
    EXPECT_EQ(run({"liste", "--de", "28/02/2027"}).err.find("note"), std::string::npos)
        << "a real day is taken in silence";
}

TEST_F(ToolUsageTest, HelpGoesToStandardOutput) {
    // In the last case "x" is not a day, yet the help is still shown with status 0: asking for
    // help wins over a bad value.
    for (const auto& args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
                             std::vector<std::string>{"--aide", "--date", "x"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.starts_with("Usage : quovarin-outil COMMANDE [OPTIONS]\n")) << r.out;
        EXPECT_EQ(r.err, "");
        for (const std::string& line : lines_of(r.out)) EXPECT_LE(columns(line), 79u) << line;
    }
}

TEST_F(ToolUsageTest, EveryVerbHasAHelpOfItsOwnWithItsOptionsOnly) {
    for (const VerbEntry& v : verb_table()) {
        // Names the verb in a failure, which the checks inside the loop would not all do.
        SCOPED_TRACE(v.name);
        const auto r = run({v.name, "--help"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // A verb without operands has an empty string there, not a null pointer, since its first
        // character is read. The space is added only with operands, so that the line has no double
        // blank.
        const std::string usage = std::string("Usage : quovarin-outil ") + v.name +
                                  (*v.operands ? std::string(" ") + v.operands : "") +
                                  " [OPTIONS]\n";
        EXPECT_TRUE(r.out.starts_with(usage)) << r.out;
        for (const OptionEntry& o : option_table()) {
            // "--format ics|csv" and "--format text|tsv|json" are two entries.
            const std::string label =
                std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
            // The label must start its line and be followed by a blank or the line's end, or "--a"
            // could be found within a longer name such as "--avance".
            const bool listed = r.out.find("\n  " + label + " ") != std::string::npos ||
                                r.out.find("\n  " + label + "\n") != std::string::npos;
            // Compared both ways: an option that applies must be listed, and one that does not
            // must be absent.
            EXPECT_EQ(listed, applies_to(o, v.name)) << o.name;
        }
        for (const std::string& line : lines_of(r.out)) EXPECT_LE(columns(line), 79u) << line;
    }
}

}  // namespace
}  // namespace qv

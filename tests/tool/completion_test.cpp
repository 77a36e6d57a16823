// The bash and zsh completions asked what they offer, held to the verb table:
// a verb or an option added to the table and forgotten there fails here.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"
#include "tool/verb_table.h"

namespace qv {
namespace {

using Words = std::set<std::string>;

// Each word goes between single quotes so the shell passes it on unchanged, and an empty word
// still counts: {"supprimer", ""} gives 'supprimer' '', whose last word is the one to complete. A
// word must hold no single quote itself.
std::string quoted_words(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += " '" + w + "'";
    return out;
}

// The lines a shell prints, run in `folder`.
std::vector<std::string> shell_lines(const std::string& folder, const std::string& command) {
    const std::string out = test::run_shell("cd '" + folder + "' && " + command).out;
    std::vector<std::string> lines;
    // When the output lacks a final newline, find gives npos and min turns it into the size, so
    // the last line is kept and the loop then ends.
    for (std::size_t at = 0, end; at < out.size(); at = end + 1) {
        end = std::min(out.find('\n', at), out.size());
        // Empty lines are dropped because bash's printf prints one newline even for an empty
        // COMPREPLY, which must read as no offer at all.
        if (end > at) lines.push_back(out.substr(at, end - at));
    }
    return lines;
}

// Runs the completion scripts in a real shell inside a small folder, and reduces both their
// answers and the table to sets of words that can be compared.
class CompletionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The upper-case CSV shows that the extension's case does not matter, and notes.txt must
        // stay out of the calendar files.
        for (const char* name : {"agenda.ics", "tableur.CSV", "quovarin.don", "notes.txt"})
            std::ofstream(folder.file(name)) << "";
        ASSERT_EQ(::mkdir(folder.file("vdir").c_str(), 0700), 0);
    }

    // What bash offers for the last word of the command line.
    Words bash(const std::vector<std::string>& words) {
        // After bash -c the first argument becomes $0, here the script to source, and the rest
        // fill COMP_WORDS from the command name on. For {"supprimer", "--t"} that makes three
        // words and COMP_CWORD 2.
        const auto lines = shell_lines(
            folder.path(),
            "bash -c 'source \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
            "_quovarin_outil; printf \"%s\\n\" \"${COMPREPLY[@]}\"' " QV_COMPLETION_DIR
            "/quovarin-outil quovarin-outil" +
                quoted_words(words));
        return {lines.begin(), lines.end()};
    }

    // The option descriptions zsh's _arguments receives for the last word.
    std::vector<std::string> zsh_arguments(const std::vector<std::string>& words) {
        // _arguments is replaced by a function that prints what it receives, and the other helpers
        // by silent ones, so only the option descriptions come out. zsh arrays start at 1, hence
        // CURRENT=$# for the last word.
        return shell_lines(folder.path(),
                           "zsh -f -c 'fpath=(" QV_COMPLETION_DIR
                           " $fpath); autoload -Uz _quovarin-outil; "
                           "_arguments() { print -rl -- \"$@\"; return 1 }; "
                           "_describe() { :; }; _files() { :; }; _message() { :; }; "
                           "words=(\"$@\"); CURRENT=$#; _quovarin-outil' quovarin-outil" +
                               quoted_words(std::vector<std::string>{"quovarin-outil"}) +
                               quoted_words(words));
    }

    // The options zsh offers: "(- *)--help[...]" names --help.
    Words zsh_options(const std::vector<std::string>& words) {
        Words names;
        for (std::string argument : zsh_arguments(words)) {
            // The list of excluded options comes before the name: in "(- *)--help[...]" the
            // closing parenthesis is at 4, so five characters go.
            if (argument.starts_with("(")) argument.erase(0, argument.find(')') + 1);
            if (argument.starts_with("--"))
                names.insert(argument.substr(0, argument.find_first_of("=[:")));
        }
        return names;
    }

    // The values zsh offers after an option of that name: "...:format:(ics csv)".
    Words zsh_values(const std::vector<std::string>& words, const std::string& option) {
        for (const std::string& argument : zsh_arguments(words)) {
            // The "=" keeps a longer option that starts with the same name from matching.
            if (!argument.starts_with(option + "=")) continue;
            const auto open = argument.rfind(":(");
            if (open == std::string::npos) return {};
            // The length leaves out ":(" and the closing parenthesis: ":(ics csv)" has 10
            // characters, and 10 - 0 - 3 = 7 gives "ics csv".
            return words_of(argument.substr(open + 2, argument.size() - open - 3));
        }
        return {};
    }

    // Splits zsh's list and the table's own words alike, at single blanks; an empty list gives an
    // empty set.
    static Words words_of(const std::string& list) {
        Words out;
        std::size_t at = 0;
        while (at < list.size()) {
            const std::size_t blank = std::min(list.find(' ', at), list.size());
            out.insert(list.substr(at, blank - at));
            at = blank + 1;
        }
        return out;
    }

    // An empty verb asks for the options expected before any verb is typed.
    static Words table_options(const std::string& verb) {
        Words names;
        for (const OptionEntry& o : option_table()) {
            if (applies_to(o, verb)) names.insert(o.name);
        }
        return names;
    }

    test::TempFolder folder;
};

TEST_F(CompletionTest, BothShellsOfferTheTablesVerbsAndEachVerbsOptions) {
    Words verbs;
    for (const VerbEntry& v : verb_table()) verbs.insert(v.name);
    EXPECT_EQ(bash({""}), verbs);
    EXPECT_EQ(bash({"--"}), table_options(""));
    EXPECT_EQ(zsh_options({""}), table_options(""));
    for (const VerbEntry& v : verb_table()) {
        SCOPED_TRACE(v.name);
        // bash filters by what is typed, so it needs "--" to list options, while the replaced
        // _arguments shows every description even for an empty word.
        EXPECT_EQ(bash({v.name, "--"}), table_options(v.name));
        EXPECT_EQ(zsh_options({v.name, ""}), table_options(v.name));
    }
}

TEST_F(CompletionTest, AnOptionsValueIsNeverTakenForTheVerb) {
    for (const OptionEntry& o : option_table()) {
        if (!o.value) continue;
        SCOPED_TRACE(o.name);
        // The literal pair is every option of supprimer that starts with --t; another such option
        // in the table must be added here too.
        EXPECT_EQ(bash({o.name, "x", "supprimer", "--t"}), (Words{"--texte", "--tous"}));
        EXPECT_EQ(zsh_options({o.name, "x", "supprimer", ""}), table_options("supprimer"));
    }
}

TEST_F(CompletionTest, ValuesAndOperandsAreTheOnesTheTableNames) {
    // Ties each kind of completion to the names SetUp made. Fixed words are not handled here, as
    // their list belongs to the option.
    const auto offered = [](Completion c) -> Words {
        switch (c) {
            case Completion::folders:
                return {"vdir"};
            case Completion::files:
                return {"agenda.ics", "tableur.CSV", "quovarin.don", "notes.txt", "vdir"};
            case Completion::calendar_files:
                return {"agenda.ics", "tableur.CSV", "vdir"};
            case Completion::days:
                // bash is expected to offer the apostrophe already escaped, so that the inserted
                // day stays one shell word.
                return {"aujourd\\'hui", "demain", "après-demain", "hier",   "lundi",   "mardi",
                        "mercredi",      "jeudi",  "vendredi",     "samedi", "dimanche"};
            default:
                return {};
        }
    };
    for (const VerbEntry& v : verb_table()) {
        SCOPED_TRACE(v.name);
        if (v.max_operands != 0) {
            EXPECT_EQ(bash({v.name, ""}), offered(v.operand_completion));
        }
        for (const OptionEntry& o : option_table()) {
            if (!o.value || !applies_to(o, v.name)) continue;
            SCOPED_TRACE(o.name);
            const Words expected =
                o.completion == Completion::words ? words_of(o.words) : offered(o.completion);
            EXPECT_EQ(bash({v.name, o.name, ""}), expected);
            // Only fixed words are written out inside zsh's option description; the other kinds
            // are compared through bash alone.
            if (o.completion == Completion::words) {
                EXPECT_EQ(zsh_values({v.name, ""}, o.name), expected);
            }
        }
    }
}

}  // namespace
}  // namespace qv

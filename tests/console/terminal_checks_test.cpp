/*
 * Checks what is decided about the terminal before it is used. One group feeds made-up facts to
 * terminal_refusal, another reads real terminfo entries through TERM, and the last turns the
 * ESCDELAY text into milliseconds.
 */
#include "console/terminal/terminal_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_env.h"

namespace qv {
namespace {

TEST(TerminalRefusal, NamesWhatIsWrongFirst) {
    struct Case {
        // The output flag comes last and counts as true when a case omits it.
        TerminalFacts facts;
        std::string message;  // empty: accepted
    };
    const std::string not_a_terminal =
        "quovarin : l'entrée standard n'est pas un terminal ; lancez le programme depuis un "
        "terminal.";
    // An unset TERM and an empty one get this same message.
    const std::string no_term =
        "quovarin : terminal inutilisable (la variable TERM n'est pas "
        "définie).";
    const std::string output_not_a_terminal =
        "quovarin : la sortie standard n'est pas un terminal ; lancez le programme sans "
        "rediriger sa sortie.";
    // input is a terminal, TERM, known, cup, clear, output is a terminal
    const Case cases[] = {
        {{true, "xterm", true, true, true}, ""},
        {{false, "xterm", true, true, true}, not_a_terminal},
        {{true, "xterm", true, true, true, false}, output_not_a_terminal},
        {{false, "xterm", true, true, true, false}, not_a_terminal},
        {{true, std::nullopt, true, true, true, false}, output_not_a_terminal},
        // Input is looked at before TERM: a cron line has neither.
        {{false, std::nullopt, true, true, true}, not_a_terminal},
        {{true, std::nullopt, true, true, true}, no_term},
        {{true, "", true, true, true}, no_term},
        {{true, "nosuch", false, true, true}, "quovarin : terminal inutilisable (TERM=nosuch)."},
        {{true, "dumb", true, false, false},
         "quovarin : terminal inutilisable (TERM=dumb) : il ne sait pas placer le curseur."},
        {{true, "glass", true, true, false},
         "quovarin : terminal inutilisable (TERM=glass) : il ne sait pas effacer l'écran."},
    };

    // The first fault in a fixed order gives the message: input, output, TERM missing, TERM
    // unknown, cursor placing, clearing. So dumb, which lacks the last two, is refused for the
    // cursor.
    for (const Case& c : cases)
        EXPECT_EQ(terminal_refusal(c.facts), c.message) << c.facts.term.value_or("(unset)");
}

TEST(TerminalRefusal, TheEntriesOfRealTerminalsAreReadAsTheyAre) {
    // Read from this machine's terminfo, through the same look as at start-up.
    struct Case {
        const char* term;
        bool known, addresses_cursor;
    };
    for (const Case& c : {Case{"xterm-256color", true, true}, Case{"vt100", true, true},
                          Case{"dumb", true, false}, Case{"no-such-terminal", false, false}}) {
        // Built anew in each turn, so TERM is put back before the next entry is tried.
        const test::ScopedEnv term("TERM", c.term);
        const TerminalFacts facts = read_terminal_facts();
        EXPECT_EQ(facts.known, c.known) << c.term;
        // An unknown entry says nothing about its abilities, so they are compared for known ones
        // alone.
        if (c.known) {
            EXPECT_EQ(facts.addresses_cursor, c.addresses_cursor) << c.term;
        }
    }
    const test::ScopedEnv no_term("TERM", nullptr);
    EXPECT_FALSE(read_terminal_facts().term);
}

// Digits alone are accepted, from 0 to 10000. A sign, a blank, a unit or a number too large gives
// the default of 25: 10001 becomes 25 and is not cut down to 10000.
TEST(EscapeDelay, FollowsEscdelayWhenItIsAWholeNumber) {
    const std::pair<const char*, int> cases[] = {
        {nullptr, 25},    {"", 25},      {"0", 0},     {"10", 10},  {"1000", 1000},
        {"-5", 25},       {"abc", 25},   {"12ms", 25}, {" 12", 25}, {"99999999999999999999", 25},
        {"10000", 10000}, {"10001", 25},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(escape_delay_ms(value), expected) << (value ? value : "(unset)");
}

}  // namespace
}  // namespace qv

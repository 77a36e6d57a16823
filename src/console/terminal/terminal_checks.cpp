/*
 * Gathers what is known of the terminal, then judges it separately: read_terminal_facts() asks the
 * system and terminfo, and terminal_refusal() turns the facts alone into a message, empty when the
 * terminal will do. The capability lookups need a loaded terminfo entry.
 */
#include "console/terminal/terminal_checks.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qv {
namespace {

// Short enough for Esc to answer at once, long enough for a sequence split
// by a slow link.
constexpr int kDefaultEscapeDelayMs = 25;
constexpr long kLongestEscapeDelayMs = 10'000;

bool has_string(const char* capability) {
    const char* value = terminfo_string(capability);
    return value != nullptr && *value != '\0';
}

}  // namespace

const char* terminfo_string(const char* name) {
    const char* value = tigetstr(name);
    // (char*)-1 is how tigetstr says the name is no string capability.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

TerminalFacts read_terminal_facts() {
    TerminalFacts facts;
    facts.input_is_terminal = isatty(STDIN_FILENO) == 1;
    facts.output_is_terminal = isatty(STDOUT_FILENO) == 1;
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return facts;
    facts.term = term;
    int error = 0;
    // Given a place for the error code, setupterm() returns on failure; with a null pointer it
    // would print a message and exit.
    if (setupterm(term, STDOUT_FILENO, &error) != OK) {
        facts.known = false;
        return facts;
    }
    facts.addresses_cursor = has_string("cup");
    facts.clears_screen = has_string("clear");
    // Frees the entry loaded only for this check, after its last lookup.
    del_curterm(cur_term);
    return facts;
}

// The first failing fact decides. TERM comes before the entry and the entry before its
// capabilities, because read_terminal_facts() stops at the first of these that is missing.
std::string terminal_refusal(const TerminalFacts& facts) {
    if (!facts.input_is_terminal)
        return "quovarin : l'entrée standard n'est pas un terminal ; lancez le programme "
               "depuis un terminal.";
    if (!facts.output_is_terminal)
        return "quovarin : la sortie standard n'est pas un terminal ; lancez le programme "
               "sans rediriger sa sortie.";
    if (!facts.term || facts.term->empty())
        return "quovarin : terminal inutilisable (la variable TERM n'est pas définie).";
    const std::string prefix = "quovarin : terminal inutilisable (TERM=" + *facts.term + ")";
    if (!facts.known) return prefix + ".";
    if (!facts.addresses_cursor) return prefix + " : il ne sait pas placer le curseur.";
    if (!facts.clears_screen) return prefix + " : il ne sait pas effacer l'écran.";
    return {};
}

int escape_delay_ms(const char* escdelay) {
    // strtol() would accept leading blanks and a sign, so the first character must be a digit.
    if (escdelay == nullptr || *escdelay < '0' || *escdelay > '9') return kDefaultEscapeDelayMs;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(escdelay, &end, 10);
    // "50" gives 50, while "50x", "10001" and a number too large for long give the default.
    if (errno != 0 || *end != '\0' || value > kLongestEscapeDelayMs) return kDefaultEscapeDelayMs;
    return static_cast<int>(value);
}

}  // namespace qv

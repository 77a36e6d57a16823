// What decides, before full-screen mode, whether and how the terminal is used.
#pragma once

#include <optional>
#include <string>

namespace qv {

// What start-up learns of its terminal.
struct TerminalFacts {
    bool input_is_terminal = true;
    std::optional<std::string> term;  // TERM, nothing when unset
    bool known = true;                // TERM has a terminfo entry
    bool addresses_cursor = true;     // cup
    bool clears_screen = true;        // clear
    bool output_is_terminal = true;   // the screen would otherwise go into a file or a pipe
};

// A string capability of the terminfo entry set up, or nullptr when it has none.
const char* terminfo_string(const char* name);

// Looks at standard input and at TERM's terminfo entry; leaves no terminal set up.
TerminalFacts read_terminal_facts();

// Why the program cannot run on this terminal, in French; empty when it can.
std::string terminal_refusal(const TerminalFacts& facts);

// The wait for the rest of an escape sequence: ESCDELAY in milliseconds when
// set to a whole number (as curses programs read it), else a short default.
int escape_delay_ms(const char* escdelay);

}  // namespace qv

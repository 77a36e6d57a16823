/*
 * Builds the restoring bytes from the current terminal's entry, so it must run after ncurses has
 * loaded one; a string the terminal lacks adds nothing.
 */
#include "console/terminal/restore_sequence.h"

#include <cstring>

#include "console/terminal/terminal_checks.h"

namespace qv {

std::string without_padding(const char* capability) {
    if (capability == nullptr) return {};
    std::string out;
    for (const char* p = capability; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                // The loop's ++p then passes the '>': "a$<5>b" becomes "ab".
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string restore_sequence() {
    std::string bytes;
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
        bytes += without_padding(terminfo_string(name));
    return bytes;
}

}  // namespace qv

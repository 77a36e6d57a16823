// The answer to every yes/no question: "O" or "N" in either case; an extended
// key is read whole and answers nothing; nothing is echoed.
#pragma once

#include "console/console.h"

namespace qv {

// Returns 'O' or 'N'.
char ask_yes_no(Console& c);

// Reads one key, and its scan code when it is an extended key.
void read_any_key(Console& c);

}  // namespace qv

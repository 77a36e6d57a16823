// What the alternate screen showed is gone with it: the program's last
// message is written again on the normal screen, as text.
#pragma once

#include <string>

#include "console/screen.h"

namespace qv {

// The rows of the screen's active window down to its last non-blank one, as
// UTF-8 lines without trailing blanks; after Ctrl-C, its echo "^C".
std::string last_words(const Screen& screen, int exit_status);

}  // namespace qv

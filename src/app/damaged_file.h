// When the files cannot be opened at start: the offer to create a new pair.
#pragma once

#include "console/console.h"
#include "screens/state.h"

namespace qv {

// Always ends the program: exit status 0, or 1 when the new pair could not be written.
[[noreturn]] void damaged_file_dialogue(Console& c, State& st);

}  // namespace qv

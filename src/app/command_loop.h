// The list screen's dispatcher and the way out of the program.
#pragma once

#include "console/console.h"
#include "screens/command_table.h"
#include "screens/state.h"

namespace qv {

// Every command of the list screen, each registered by the screen that owns it.
CommandTable make_command_table();

// Returns on Esc, or on F7 answered "O".
void command_loop(Console& c, State& st, const CommandTable& table);

// Sorts and saves a modified table, clears the screen to yellow on black and
// shows the cursor. When the save fails nothing is lost: false, once the
// failure is told and the list is back on screen.
bool quit_sequence(Console& c, State& st);

}  // namespace qv

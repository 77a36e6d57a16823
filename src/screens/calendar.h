// The perpetual calendar of 1900 to 2099, by half-years.
#pragma once

#include "console/console.h"
#include "screens/command_table.h"

namespace qv {

// Asks a starting year in the active window, then shows half-years until Esc;
// returns with the full-screen window, text_attr 14 and a blank screen.
void show_calendar(Console& c);

// "C" (and so "c") on the list screen.
void add_calendar_command(CommandTable& table);

}  // namespace qv

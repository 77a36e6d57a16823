// The three help pages behind F4.
#pragma once

#include "console/console.h"
#include "screens/command_table.h"

namespace qv {

void show_help(Console& c);

// F4 on the list screen.
void add_help_command(CommandTable& table);

}  // namespace qv

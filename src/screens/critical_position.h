// Placing the list on the first event of the critical window around today.
#pragma once

#include <cstdint>

#include "screens/command_table.h"
#include "screens/state.h"

namespace qv {

// In critical mode, page_top := the first event of the table inside the window
// (against the stored day number of Today); unchanged when none is.
void position_on_first_critical(State& st);

// F2 (sort and place) and F5 (switch mode and place).
void add_critical_commands(CommandTable& table);

}  // namespace qv

// The editing dialogues of the list screen: new event (F1), deletion (F3) and
// delay settings (F6, critical mode only).
#pragma once

#include "console/console.h"
#include "screens/command_table.h"
#include "screens/state.h"

namespace qv {

void new_event(Console& c, State& st);
void delete_event(Console& c, State& st);
void edit_delays(Console& c, State& st);

void add_editing_commands(CommandTable& table);

}  // namespace qv

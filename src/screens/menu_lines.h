// Rows 23 to 25 under the list: the command lines of the list screen and of
// the delay settings.
#pragma once

#include "console/console.h"
#include "screens/state.h"

namespace qv {

void clear_status_lines(Console& c);
void draw_main_menu_lines(Console& c, const State& st);
void draw_delay_menu_lines(Console& c, const State& st);
// The three values of the delay settings line, at their places and colours.
void draw_delay_values(Console& c, const State& st);

}  // namespace qv

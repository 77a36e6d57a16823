// Leaving when nobody can be asked: the terminal went away or the process was
// told to end. A table the folder refuses goes to a rescue folder instead.
#pragma once

#include <string>

#include "console/console.h"
#include "screens/state.h"

namespace qv {

// Exit statuses of a save that failed at such an end.
inline constexpr int kRescuedStatus = 3;  // the table is whole in the rescue folder
inline constexpr int kLostStatus = 4;     // the rescue failed too

// Sorts and saves a modified table as the quit does; when the save fails,
// writes the pair into a rescue folder. Clears the screen, shows the cursor
// and gives the exit status; `note` receives what to write on standard error
// once the terminal is restored (empty when all went well).
int leave_unattended(Console& c, State& st, std::string& note);

}  // namespace qv

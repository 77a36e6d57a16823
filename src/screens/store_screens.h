// The screen side of sorting, saving and renewing: the messages on row 24,
// the renewal question, and the stops when the files fail.
#pragma once

#include <string_view>

#include "console/console.h"
#include "screens/state.h"
#include "store/files.h"

namespace qv {

// " Tri & indexation ... " while the table is sorted; menu lines redrawn after.
void sort_and_index(Console& c, State& st);
// " Enregistrement du fichier ... ", both files written, modified cleared.
void save_files(Console& c, State& st);
// The renewal question; true when the files and table were renewed.
bool renew_files(Console& c, State& st);

// "Runtime error NNN at LOCATION." and the code as exit status.
[[noreturn]] void runtime_error_stop(Console& c, const IoFailure& failure);
// "Problème de disque. Programme avorté ..." in the active window, exit status 0.
[[noreturn]] void disk_problem_stop(Console& c);

}  // namespace qv

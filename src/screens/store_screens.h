// The screen side of sorting, saving and renewing: the messages on row 24,
// the renewal question, what a failed save shows, and the run-time error stop.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"
#include "screens/state.h"
#include "store/files.h"

namespace qv {

// " Tri & indexation ... " while the table is sorted; menu lines redrawn after.
void sort_and_index(Console& c, State& st);
// " Enregistrement du fichier ... ", both files written, modified cleared. A
// failure changes neither the files nor the table nor modified, unless the new
// pair was committed before it (SaveResult::committed): modified is then cleared.
SaveResult save_files(Console& c, State& st);
// The renewal question: nothing when refused, else how the replacement went.
// The pair replaced is kept as "~" copies first; on a failure the table stays.
std::optional<SaveResult> renew_files(Console& c, State& st);

// The disk-problem message in the active window: its first line, then the
// file and the system's reason.
void show_save_failure(Console& c, const SaveResult& failure);
// The same on the list screen, then a key, and the list and menu lines again.
// The line under it says whether the changes are on disk (a failure after the commit).
void report_save_failure(Console& c, State& st, const SaveResult& failure);

// What the start did with an unfinished save, on the status lines until a key.
void report_recovery(Console& c, State& st, const RecoveryResult& recovery);

// "Runtime error NNN at LOCATION." and the code as exit status.
[[noreturn]] void runtime_error_stop(Console& c, const IoFailure& failure);

}  // namespace qv

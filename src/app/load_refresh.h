// Between loading and the first key: the events brought to the current year,
// the first page chosen, the table sorted and the list screen drawn.
#pragma once

#include "console/console.h"
#include "screens/state.h"

namespace qv {

void refresh_after_load(Console& c, State& st);

}  // namespace qv

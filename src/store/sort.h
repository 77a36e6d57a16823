// Date order of the whole table and renumbering of its slots.
#pragma once

#include "store/event_record.h"

namespace qv {

// The diminishing-gap exchange sort over all MAX_EVENTS slots by day_number,
// then slot = position everywhere. Returns the number of exchanges made.
int sort_by_day_number(EventTable& table);

}  // namespace qv

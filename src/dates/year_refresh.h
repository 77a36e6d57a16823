// What every start does to the loaded events before showing them: permanent
// events and movable feasts brought to the current year.
#pragma once

#include <cstdint>

#include "store/event_record.h"
#include "store/settings.h"

namespace qv {

// A text beginning with "*" takes the current year; the three feast texts,
// exactly as stored, then take this year's feast date.
void refresh_for_year(EventRecord& rec, int current_year);

}  // namespace qv

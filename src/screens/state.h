// The diary's shared state, passed by reference to every screen together with
// the console, so that each screen can run inside a test.
#pragma once

#include <cstdint>
#include <string>

#include "console/backend.h"
#include "dates/civil_date.h"
#include "store/event_record.h"
#include "store/settings.h"

namespace qv {

struct Today {
    CivilDate date{1, 1, 1900};
    int weekday = 0;  // 0 = Sunday
    std::int32_t day_number = 0;
};

struct State {
    EventTable table;
    Settings settings;
    bool critical_mode = false;
    bool modified = false;
    int page_top = 1;
    Today today;
    DateTime now;                 // date and time as last read by the key wait
    std::int32_t idle_since = 0;  // clock_ticks from which inactivity counts
    std::string folder = ".";     // where the two files live
    bool pair_replaced = false;   // this session saved or renewed the pair
};

}  // namespace qv

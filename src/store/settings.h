// The three settings kept with the event count in the index file.
#pragma once

#include <cstdint>

namespace qv {

struct Settings {
    std::int16_t days_ahead = 15;      // 0..99
    std::int16_t days_overdue = 7;     // 0..99
    std::int16_t saver_seconds = 300;  // 0..1800, 0 = never
    bool operator==(const Settings&) const = default;
};

}  // namespace qv

// The critical window around today: overdue by at most days_overdue days, of
// the day, or due within days_ahead days. The list's colours, the positioning
// on the first critical event and the companion's agenda all ask it here.
#pragma once

#include <cstdint>
#include <optional>

#include "store/settings.h"

namespace qv {

enum class Urgency { overdue, today, coming };

// The urgency of an event on day number `d` seen from `today`, or nothing
// outside today - days_overdue ..= today + days_ahead.
std::optional<Urgency> urgency_of(std::int32_t d, std::int32_t today, const Settings& settings);

}  // namespace qv

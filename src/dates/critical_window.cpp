/*
 * Tests the window first, both limits included, so that comparing with today is then enough to
 * choose the urgency.
 */
#include "dates/critical_window.h"

namespace qv {

std::optional<Urgency> urgency_of(std::int32_t d, std::int32_t today, const Settings& settings) {
    if (d < today - settings.days_overdue || d > today + settings.days_ahead) return std::nullopt;
    if (d < today) return Urgency::overdue;
    return d == today ? Urgency::today : Urgency::coming;
}

}  // namespace qv

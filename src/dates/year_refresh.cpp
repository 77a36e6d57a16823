#include "dates/year_refresh.h"

#include "dates/feasts.h"

namespace qv {

void refresh_for_year(EventRecord& rec, int current_year) {
    if (is_permanent(rec.text)) renew_permanent(rec, current_year);
    refresh_feast(rec, current_year);
}

bool in_critical_window(std::int32_t d, std::int32_t today, const Settings& settings) {
    return today - settings.days_overdue <= d && d <= today + settings.days_ahead;
}

}  // namespace qv

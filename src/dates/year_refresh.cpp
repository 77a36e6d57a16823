#include "dates/year_refresh.h"

#include "dates/feasts.h"

namespace qv {

void refresh_for_year(EventRecord& rec, int current_year) {
    if (!rec.text.empty() && rec.text[0] == '*') renew_permanent(rec, current_year);
    if (rec.text == easter_text()) set_easter(rec, current_year);
    if (rec.text == ascension_text()) set_ascension(rec, current_year);
    if (rec.text == pentecost_text()) set_pentecost(rec, current_year);
}

bool in_critical_window(std::int32_t d, std::int32_t today, const Settings& settings) {
    return today - settings.days_overdue <= d && d <= today + settings.days_ahead;
}

}  // namespace qv

/*
 * Feast texts also begin with "*", so feasts pass through both steps, the second replacing the day
 * and month kept by the first.
 */
#include "dates/year_refresh.h"

#include "dates/feasts.h"

namespace qv {

void refresh_for_year(EventRecord& rec, int current_year) {
    if (is_permanent(rec.text)) renew_permanent(rec, current_year);
    refresh_feast(rec, current_year);
}

}  // namespace qv

/*
 * Builds the calendar in three passes over one vector of months: empty days first, then the
 * holidays' names, then the events. The later passes find a day by counting months from the start
 * of the period and indexing with the day of the month less one, so each month must already hold
 * all its days in order.
 */
#include "tool/planner/planner_days.h"

#include "dates/day_number.h"
#include "text/cp437.h"
#include "tool/events/occurrences.h"

namespace qv {
namespace {

void mark_holidays(std::vector<PlannerMonth>& months, HolidayRegion region) {
    // Months are counted as year * 12 + month, so a period may cross a new year: from September
    // 2026 the base is 24321, and January 2027, 24325, has index 4. The vector must not be empty.
    const int base = months.front().year * 12 + months.front().month;
    for (int year = months.front().year; year <= months.back().year; ++year) {
        for (const PublicHoliday& h : public_holidays(year, region)) {
            const int index = h.date.year * 12 + h.date.month - base;
            // Holidays come by whole years, so those outside the months shown are dropped.
            if (index < 0 || index >= static_cast<int>(months.size())) continue;
            // 1 May may be Ascension Day too.
            std::string& name =
                months[static_cast<std::size_t>(index)].days[h.date.day - 1].holiday;
            name += name.empty() ? h.name : std::string(", ") + h.name;
        }
    }
}

std::vector<PlannerMonth> empty_months(const PlannerPeriod& p, const CivilDate& today) {
    std::vector<PlannerMonth> months;
    for (int y = p.first_year, m = p.first_month; y * 12 + m <= p.last_year * 12 + p.last_month;) {
        PlannerMonth month{m, y, {}};
        const int length = gregorian_month_length(m, y);
        const std::int64_t first = civil_days({1, m, y});
        for (int d = 1; d <= length; ++d) {
            PlannerDay day;
            day.date = {d, m, y};
            // Moves the start of the week: a civil_weekday of 1 becomes 0, Monday here, and 0
            // becomes 6.
            day.weekday = (civil_weekday(first + d - 1) + 6) % 7;
            day.weekend = day.weekday >= 5;
            day.today = day.date == today;
            month.days.push_back(std::move(day));
        }
        months.push_back(std::move(month));
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return months;
}

}  // namespace

Planner build_planner(const EventTable& table, const Settings& settings, const CivilDate& today,
                      const PlannerPeriod& period, const PlannerChoices& choices) {
    Planner planner{period, today, empty_months(period, today)};
    mark_holidays(planner.months, choices.holidays);
    // A day on each side: in 1900, which the diary counts as a leap year, an
    // event of 29/2 runs on to the 1st of March of the real calendar.
    const CivilDate from{0, period.first_month, period.first_year};
    const CivilDate to{month_length(period.last_month, period.last_year) + 1, period.last_month,
                       period.last_year};
    const int base = period.first_year * 12 + period.first_month;
    for (const Occurrence& o : occurrences_between(table, settings, today, from, to)) {
        const CivilDate on = actual_date(o.event.day, o.event.month, o.event.year);
        const int index = on.year * 12 + on.month - base;
        // Tested on the date after actual_date, so an occurrence from the extra days is kept only
        // if it lands in the period.
        if (index < 0 || index >= static_cast<int>(planner.months.size())) continue;
        PlannerDay& day = planner.months[static_cast<std::size_t>(index)].days[on.day - 1];
        // A neutral print keeps the event and drops only its urgency.
        day.events.push_back({to_utf8(o.event.text), choices.neutral ? std::nullopt : o.urgency});
        if (kind_of(o.event) == EventKind::feast) day.feast = true;
    }
    return planner;
}

}  // namespace qv

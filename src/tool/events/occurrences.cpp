/*
 * Works out on which day numbers the records of a table fall and returns them as lists sorted by
 * day. Each query turns today into a day number, walks slots 1 to event_count, and moves a copy of
 * each recurring record into the years that matter to it; the table itself is only read. The
 * queries differ in which years they try and in what they keep: a range, the critical window, or
 * one date per event.
 */
#include "tool/events/occurrences.h"

#include <algorithm>

#include "dates/day_number.h"
#include "dates/feasts.h"
#include "dates/year_refresh.h"

namespace qv {
namespace {

std::int32_t day_number_of(const EventRecord& e) {
    return compute_day_number(e.day, e.month, e.year);
}

std::int32_t day_number_of(const CivilDate& d) {
    return compute_day_number(d);
}

// The event as it stands in `year`: anniversaries and feasts move, dated
// events keep their own year.
EventRecord in_year(const EventRecord& e, int year) {
    EventRecord copy = e;
    refresh_for_year(copy, year);
    return copy;
}

void sort_by_date(std::vector<Occurrence>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Occurrence& a, const Occurrence& b) {
        return a.day_number < b.day_number;
    });
}

}  // namespace

bool falls_on(const EventRecord& event, const CivilDate& day) {
    // A dated event skips the refresh; a recurring one is tested only at its date in the year of
    // `day`.
    const EventRecord moved = kind_of(event) == EventKind::dated ? event : in_year(event, day.year);
    return day_number_of(moved) == day_number_of(day);
}

Occurrence occurrence_on(const EventRecord& event, std::int32_t d, std::int32_t today,
                         const Settings& settings) {
    return {event, d, static_cast<int>(d - today), urgency_of(d, today, settings)};
}

std::vector<Occurrence> occurrences_between(const EventTable& table, const Settings& settings,
                                            const CivilDate& today, const CivilDate& from,
                                            const CivilDate& to) {
    // With `from` after `to` no day number can satisfy both bounds, so the list comes back empty.
    const std::int32_t t = day_number_of(today), lo = day_number_of(from), hi = day_number_of(to);
    std::vector<Occurrence> list;
    for (int i = 1; i <= table.event_count; ++i) {
        const EventRecord& e = table[i];
        if (kind_of(e) == EventKind::dated) {
            const std::int32_t d = day_number_of(e);
            if (d >= lo && d <= hi) list.push_back(occurrence_on(e, d, t, settings));
            continue;
        }
        // A day and month stay inside their year, even run on past a month's end.
        for (int year = from.year; year <= to.year; ++year) {
            const EventRecord moved = in_year(e, year);
            const std::int32_t d = day_number_of(moved);
            if (d >= lo && d <= hi) list.push_back(occurrence_on(moved, d, t, settings));
        }
    }
    sort_by_date(list);
    return list;
}

std::vector<Occurrence> critical_occurrences(const EventTable& table, const Settings& settings,
                                             const CivilDate& today) {
    const std::int32_t t = day_number_of(today);
    std::vector<Occurrence> list;
    for (int i = 1; i <= table.event_count; ++i) {
        // Anniversaries and feasts come back every year: around the turn of
        // the year the nearest one may be last year's or next year's.
        const int around = kind_of(table[i]) == EventKind::dated ? 0 : 1;
        // A dated event gets a single pass, since refreshing leaves its own year. For a yearly 1
        // January seen on 28 December 2024, the passes give 2023, 2024 and 2025, and the last is 4
        // days away.
        for (int year = today.year - around; year <= today.year + around; ++year) {
            EventRecord rec = in_year(table[i], year);
            const std::int32_t d = day_number_of(rec);
            // Stored in the copy so that record and occurrence agree.
            rec.day_number = d;
            const Occurrence o = occurrence_on(rec, d, t, settings);
            if (o.urgency) list.push_back(o);
        }
    }
    sort_by_date(list);
    return list;
}

std::vector<Occurrence> nearest_occurrences(const EventTable& table, const Settings& settings,
                                            const CivilDate& today,
                                            const std::function<bool(const EventRecord&)>& keep) {
    const std::int32_t t = day_number_of(today);
    const std::int32_t window_start = t - settings.days_overdue;
    std::vector<Occurrence> list;
    for (int i = 1; i <= table.event_count; ++i) {
        const EventRecord& e = table[i];
        if (!keep(e)) continue;
        if (kind_of(e) == EventKind::dated) {
            list.push_back(occurrence_on(e, day_number_of(e), t, settings));
            continue;
        }
        // With days_overdue at 10 and today 5 January 2025, the window starts on 26 December 2024:
        // an event of 28 December keeps its 2024 date, one of 20 December moves on to 2025.
        EventRecord moved = in_year(e, today.year - 1);
        if (day_number_of(moved) < window_start) moved = in_year(e, today.year);
        // When next year is out of range, this year's past date stays, so the event is still
        // listed once.
        if (day_number_of(moved) < window_start && year_in_range(today.year + 1))
            moved = in_year(e, today.year + 1);
        list.push_back(occurrence_on(moved, day_number_of(moved), t, settings));
    }
    sort_by_date(list);
    return list;
}

}  // namespace qv

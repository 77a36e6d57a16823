// The dates on which the events of a table fall, as agenda, liste and
// chercher print them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "dates/civil_date.h"
#include "dates/critical_window.h"
#include "dates/event_kind.h"
#include "store/event_record.h"
#include "store/settings.h"

namespace qv {

struct Occurrence {
    EventRecord event;  // anniversaries and feasts carry the year of this occurrence
    std::int32_t day_number = 0;
    int days = 0;                    // from today, negative in the past
    std::optional<Urgency> urgency;  // inside the critical window only
};

// The event falls on that day: a dated event by the day its date runs on to,
// an anniversary or a feast by its date in that year.
bool falls_on(const EventRecord& event, const CivilDate& day);

// The event on the day numbered `d`, seen from today.
Occurrence occurrence_on(const EventRecord& event, std::int32_t d, std::int32_t today,
                         const Settings& settings);

// Every event falling from `from` to `to` included, in date order (events of
// one day in table order): anniversaries and feasts at each of their dates
// in the range, so a range across New Year shows both years' dates.
std::vector<Occurrence> occurrences_between(const EventTable& table, const Settings& settings,
                                            const CivilDate& today, const CivilDate& from,
                                            const CivilDate& to);

// The events of the critical window in date order, each dated as start-up
// would date it; an anniversary or a feast takes its nearest occurrence, so
// that next January's are seen coming in December and last December's are
// overdue in January.
std::vector<Occurrence> critical_occurrences(const EventTable& table, const Settings& settings,
                                             const CivilDate& today);

// The events that `keep` accepts, each once, in date order: a dated event on
// its date, an anniversary or a feast on its nearest date: last year's while
// still in the overdue window, else this year's unless it is past the
// window, else next year's.
std::vector<Occurrence> nearest_occurrences(const EventTable& table, const Settings& settings,
                                            const CivilDate& today,
                                            const std::function<bool(const EventRecord&)>& keep);

}  // namespace qv

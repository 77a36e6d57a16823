// The table as the events another calendar receives, whatever the format.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/event_record.h"
#include "tool/civil_date.h"

namespace qv {

struct OutgoingEvent {
    CivilDate date;    // a real date: a day past the month's end has run on
    std::string text;  // UTF-8, "*" first kept for permanent events
    bool yearly = false;
    // From the content only, so that exporting again updates the events a
    // calendar already holds instead of adding copies.
    std::string uid;
};

struct YearRange {
    int first = 0, last = 0;
};

// One record as another calendar receives it, for `year`: a permanent event
// on its date that year, recurring every year; a feast on that year's date,
// once. Nothing when the month or year cannot be written. The uid is left to
// the caller.
std::optional<OutgoingEvent> outgoing_event(EventRecord rec, int year);

// In date order of the dates given: permanent events on this year's date, recurring every year;
// the movable feasts once for each year of `feast_years`; the others as
// stored. Records whose month or year the diary could not hold are left out
// and named in `skipped`.
std::vector<OutgoingEvent> events_for_export(const EventTable& table, const CivilDate& today,
                                             const YearRange& feast_years,
                                             std::vector<std::string>& skipped);

}  // namespace qv

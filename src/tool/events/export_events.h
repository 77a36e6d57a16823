// The table as the events another calendar receives, whatever the format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dates/civil_date.h"
#include "dates/event_kind.h"
#include "store/event_record.h"

namespace qv {

struct OutgoingEvent {
    CivilDate date;                     // a real date: a day past the month's end has run on
    std::string text;                   // UTF-8, "*" first kept for permanent events
    EventKind kind = EventKind::dated;  // an anniversary recurs every year
    // For a yearly event kept past February's end (29/2 to 31/2): the day of
    // the year it falls on, 60 to 62, so that it moves with leap years as the
    // diary moves it. 0 otherwise.
    int year_day = 0;
    // From the content only, so that exporting again updates the events a
    // calendar already holds instead of adding copies.
    std::string uid;
};

// The property that carries the diary's own text in the files written, so that
// it comes back byte for byte ("*Mariage" is not "* Mariage").
inline constexpr const char* kDiaryTextProperty = "X-QUOVARIN-TEXT";

// The SUMMARY other calendars show for a diary text: a permanent event or a
// feast says so by its rule or its date, not by the diary's "*" mark.
std::string_view calendar_summary(std::string_view diary_text);

struct YearRange {
    int first = 0, last = 0;
};

// One record as another calendar receives it: a feast on its date of `year`,
// once; a permanent event in kAnniversaryYear, recurring; the others as
// stored. Nothing when the month or year cannot be written. The uid is left
// to the caller.
std::optional<OutgoingEvent> outgoing_event(EventRecord rec, int year);

// In date order of the dates given: permanent events in kAnniversaryYear, recurring every year;
// the movable feasts once for each year of `feast_years`; the others as
// stored. Records whose month or year the diary could not hold are left out
// and named in `skipped`.
std::vector<OutgoingEvent> events_for_export(const EventTable& table, const CivilDate& today,
                                             const YearRange& feast_years,
                                             std::vector<std::string>& skipped);

}  // namespace qv

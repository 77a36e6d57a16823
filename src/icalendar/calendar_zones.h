// The instant of an iCalendar moment and the day it falls on for the user:
// one instant is one day, whatever form its zone is given in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "icalendar/calendar_date.h"
#include "icalendar/calendar_time.h"
#include "icalendar/recurrence.h"

namespace qv {

// One STANDARD or DAYLIGHT part of a VTIMEZONE: from each onset on (its
// DTSTART, its rule's dates, its RDATEs, in wall time) the offset is `to`.
struct ZoneObservance {
    Moment start;
    int offset_from = 0, offset_to = 0;  // seconds east of UTC
    std::optional<RecurrenceRule> rule;
    std::vector<Moment> added;
};

class CalendarZones {
  public:
    // A VTIMEZONE of the file, which wins over the zone database for its TZID.
    void define(const std::string& tzid, std::vector<ZoneObservance> observances);

    // The instant (seconds since 1970, UTC) of a moment: UTC, a zone of the
    // file, a zone the system's database knows (Sunbird's
    // "/mozilla.org/.../Europe/Paris" too), or a Windows zone name. A wall
    // time a change of offset skips or repeats takes the offset before the
    // change. Nothing for a date, a floating time, an unknown zone or an
    // impossible date: those are taken as written.
    std::optional<std::int64_t> instant(const Moment& m, const std::string* tzid) const;

    // The day the moment falls on in the user's zone (the process's own).
    CalendarDate local_date(const Moment& m, const std::string* tzid) const;
    static CalendarDate local_date_of(std::int64_t instant);

    // The other days the same instant falls on somewhere on Earth (UTC-12
    // to UTC+14): where an earlier reading in another zone may have put it.
    std::vector<CalendarDate> other_days(const Moment& m, const std::string* tzid) const;

    // The last day a series begun at `start` may fall on, in the dates of
    // the start's own zone: UNTIL's day, or the one before when UNTIL's time
    // comes before the start's time of day. An UNTIL in local time is read
    // in that zone, one in UTC at its instant. Nothing without UNTIL.
    std::optional<CalendarDate> last_day(const RecurrenceRule& rule, const Moment& start,
                                         const std::string* tzid) const;

  private:
    std::map<std::string, std::vector<ZoneObservance>> defined_;
};

}  // namespace qv

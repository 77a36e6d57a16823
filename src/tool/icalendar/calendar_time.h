// The moments of an iCalendar file and the day each falls on for the user:
// one instant is one day, whatever form its zone is given in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dates/civil_date.h"
#include "tool/icalendar/recurrence.h"

namespace qv {

struct Moment {
    CivilDate date;
    bool timed = false;
    int hour = 0, minute = 0, second = 0;
    bool utc = false;
};

// "AAAAMMJJ" or "AAAAMMJJTHHMMSS", "Z" after for UTC. The fields are not
// checked here: an impossible date is refused by the import with its values.
std::optional<Moment> parse_moment(std::string_view value);

// Seconds of the moment's wall clock, counted as if it were UTC.
std::int64_t wall_seconds(const Moment& m);

// One STANDARD or DAYLIGHT part of a VTIMEZONE: from each onset on (its
// DTSTART, its rule's dates, its RDATEs, in wall time) the offset is `to`.
struct ZoneObservance {
    Moment start;
    int offset_from = 0, offset_to = 0;  // seconds east of UTC
    std::optional<RecurrenceRule> rule;
    std::vector<Moment> added;
};

// "+0100", "-0800", "+013045": seconds east of UTC.
std::optional<int> parse_utc_offset(std::string_view value);

class CalendarZones {
  public:
    CalendarZones();
    ~CalendarZones();
    CalendarZones(const CalendarZones&) = delete;
    CalendarZones& operator=(const CalendarZones&) = delete;

    // A VTIMEZONE of the file, which wins over the zone database for its TZID.
    void define(const std::string& tzid, std::vector<ZoneObservance> observances);

    // The instant (seconds since 1970, UTC) of a moment: UTC, a zone of the
    // file, a zone the database knows (Sunbird's "/mozilla.org/.../Europe/Paris"
    // too), or a Windows zone name. Nothing for a date, a floating time, an
    // unknown zone or an impossible date: those are taken as written.
    std::optional<std::int64_t> instant(const Moment& m, const std::string* tzid);

    // The day the moment falls on in the user's zone.
    CivilDate local_date(const Moment& m, const std::string* tzid);
    CivilDate local_date_of(std::int64_t instant);

    // The other days the same instant falls on somewhere on Earth (UTC-12
    // to UTC+14): where an earlier reading in another zone may have put it.
    std::vector<CivilDate> other_days(const Moment& m, const std::string* tzid);

  private:
    std::optional<int> file_offset(const std::vector<ZoneObservance>& zone, std::int64_t wall);
    std::optional<std::int64_t> database_instant(const Moment& m, const std::string& zone);
    void use_user_zone();

    std::map<std::string, std::vector<ZoneObservance>> defined_;
    std::optional<std::string> saved_tz_;
    std::string current_;  // the zone the process is switched to, or empty
};

}  // namespace qv

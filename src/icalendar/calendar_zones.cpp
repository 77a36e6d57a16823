#include "icalendar/calendar_zones.h"

#include <date/tz.h>

#include <algorithm>
#include <ctime>
#include <exception>

#include "icalendar/windows_zones.h"

namespace qv {
namespace {

constexpr std::int64_t kDay = 86400;
// A VTIMEZONE holds a few observances with rules; past this many the others
// are not looked at, so that a hostile one cannot make a reading slow.
constexpr std::size_t kMaxObservances = 64;

// The database's zone of that name; unknown names (and a database that
// cannot be read) give nothing.
const date::time_zone* database_zone(std::string_view name) {
    if (name.empty()) return nullptr;
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The database's zone for a TZID: as it stands, with a prefix such as
// "/mozilla.org/20050126_1/" dropped, or mapped from a Windows name.
const date::time_zone* zone_for_tzid(std::string_view tzid) {
    if (const auto* zone = database_zone(tzid)) return zone;
    for (std::size_t slash = tzid.find('/'); slash != std::string_view::npos;
         slash = tzid.find('/', slash + 1)) {
        const std::string_view rest = tzid.substr(slash + 1);
        if (rest.find('/') == std::string_view::npos) continue;
        if (const auto* zone = database_zone(rest)) return zone;
    }
    if (const auto mapped = zone_for_windows_name(tzid)) return database_zone(*mapped);
    return nullptr;
}

std::optional<std::int64_t> database_instant(const Moment& m, const date::time_zone& zone) {
    const date::local_seconds wall{std::chrono::seconds{wall_seconds(m)}};
    try {
        // `first` is the offset in force before a change that skips or repeats the time.
        const date::local_info info = zone.get_info(wall);
        return wall_seconds(m) - info.first.offset.count();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The latest onset before a wall time, and the offset it brings.
struct Latest {
    std::int64_t wall = 0;
    std::optional<std::int64_t> onset;
    int offset = 0;
    void consider(std::int64_t at, int to) {
        if (at <= wall && (!onset || at > *onset)) {
            onset = at;
            offset = to;
        }
    }
};

// The onsets of an observance's rule in one year, in the months it names.
void rule_onsets(const ZoneObservance& o, int year, Latest& latest) {
    const RecurrenceRule& rule = *o.rule;
    const auto [low, high] = std::minmax_element(rule.by_month.begin(), rule.by_month.end());
    const int first_month = rule.by_month.empty() ? 1 : *low;
    const int last_month = rule.by_month.empty() ? 12 : *high;
    if (first_month < 1 || last_month > 12) return;
    const std::int64_t start = wall_seconds(o.start);
    std::int64_t to = days_from_date({days_in_month(last_month, year), last_month, year});
    if (rule.until) to = std::min(to, days_from_date(*rule.until));
    for (std::int64_t d = days_from_date({1, first_month, year}); d <= to; ++d) {
        const std::int64_t onset = d * kDay + time_of_day(o.start);
        if (onset > start && onset <= latest.wall &&
            rule_falls_on(rule, o.start.date, date_from_days(d)))
            latest.consider(onset, o.offset_to);
    }
}

// The offset in force at a wall time: that of the latest onset before it.
std::optional<int> file_offset(const std::vector<ZoneObservance>& zone, std::int64_t wall) {
    if (zone.empty()) return std::nullopt;
    Latest latest{wall, std::nullopt, 0};
    const int year = date_from_days(days_of(wall)).year;
    for (const ZoneObservance& o : zone) {
        if (!real_date(o.start.date)) continue;
        latest.consider(wall_seconds(o.start), o.offset_to);
        for (const Moment& m : o.added) latest.consider(wall_seconds(m), o.offset_to);
        if (!o.rule || o.rule->beyond_days) continue;
        // This year's onset and last year's: the latest before `wall` is one of them.
        rule_onsets(o, year - 1, latest);
        rule_onsets(o, year, latest);
    }
    if (latest.onset) return latest.offset;
    // Before every onset: the offset the earliest one moves from.
    const auto earliest = std::min_element(
        zone.begin(), zone.end(),
        [](const auto& a, const auto& b) { return wall_seconds(a.start) < wall_seconds(b.start); });
    return earliest->offset_from;
}

}  // namespace

void CalendarZones::define(const std::string& tzid, std::vector<ZoneObservance> observances) {
    if (observances.size() > kMaxObservances) observances.resize(kMaxObservances);
    defined_[tzid] = std::move(observances);
}

std::optional<std::int64_t> CalendarZones::instant(const Moment& m, const std::string* tzid) const {
    if (!m.timed || !real_date(m.date)) return std::nullopt;
    if (m.utc) return wall_seconds(m);
    if (!tzid) return std::nullopt;
    if (const auto found = defined_.find(*tzid); found != defined_.end()) {
        if (const auto offset = file_offset(found->second, wall_seconds(m)))
            return wall_seconds(m) - *offset;
    }
    if (const auto* zone = zone_for_tzid(*tzid)) return database_instant(m, *zone);
    return std::nullopt;
}

std::optional<CalendarDate> CalendarZones::last_day(const RecurrenceRule& rule, const Moment& start,
                                                    const std::string* tzid) const {
    const auto& until = rule.until_time;
    if (!until || !start.timed) return rule.until;
    const std::int64_t until_day = days_from_date(until->date);
    if (!until->utc || !instant(start, tzid)) {
        const bool that_day = time_of_day(start) <= time_of_day(*until);
        return date_from_days(that_day ? until_day : until_day - 1);
    }
    // Offsets stay within a day: the last start is at most a day from UNTIL's date.
    Moment occurrence = start;
    for (std::int64_t d = until_day + 1; d > until_day - 2; --d) {
        occurrence.date = date_from_days(d);
        const auto at = instant(occurrence, tzid);
        if (at && *at <= wall_seconds(*until)) return occurrence.date;
    }
    return date_from_days(until_day - 2);
}

CalendarDate CalendarZones::local_date_of(std::int64_t instant) {
    const auto when = static_cast<std::time_t>(instant);
    std::tm local{};
    localtime_r(&when, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

CalendarDate CalendarZones::local_date(const Moment& m, const std::string* tzid) const {
    const auto when = instant(m, tzid);
    if (!when) return m.date;
    return local_date_of(*when);
}

std::vector<CalendarDate> CalendarZones::other_days(const Moment& m,
                                                    const std::string* tzid) const {
    const auto when = instant(m, tzid);
    if (!when) return {};
    const CalendarDate here = local_date_of(*when);
    std::vector<CalendarDate> out;
    const std::int64_t first = days_of(*when - 12 * 3600), last = days_of(*when + 14 * 3600);
    for (std::int64_t d = first; d <= last; ++d) {
        const CalendarDate day = date_from_days(d);
        if (!(day == here)) out.push_back(day);
    }
    return out;
}

}  // namespace qv

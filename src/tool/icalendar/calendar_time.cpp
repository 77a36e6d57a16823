/*
 * Turns calendar-file times into instants and local dates. A moment is parsed as written, then
 * made an instant by a UTC mark, by the offset rules the file itself defines, or by the system's
 * zone database, in that order; without an instant the written date stands. Database zones are
 * applied by switching the process's TZ, so a zone may stay in force between calls, and the user's
 * own must be restored before a local date is read. Zones have to be defined before the moments
 * that name them are resolved, or only the database is asked.
 */
#include "tool/icalendar/calendar_time.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "tool/icalendar/windows_zones.h"

namespace qv {
namespace {

constexpr std::int64_t kDay = 86400;
// A VTIMEZONE holds a few observances with rules; past this many the others
// are not looked at, so that a hostile one cannot make a reading slow.
constexpr std::size_t kMaxObservances = 64;

// An empty view gives 0 and a sign is refused; callers pass two or four characters, which keeps
// `v` far from overflow.
std::optional<int> digits(std::string_view s) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// A zone name the system's time zone database knows, and nothing that could
// make the name a path outside it.
bool zone_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '_' || c == '-' || c == '+';
}

bool known_zone(std::string_view name) {
    if (name.empty() || name[0] == '/' || name.find("..") != std::string_view::npos) return false;
    if (!std::all_of(name.begin(), name.end(), zone_name_char)) return false;
    const char* dir = std::getenv("TZDIR");
    const std::string path =
        std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + std::string(name);
    struct stat st;
    // A directory such as "Europe" exists too but is no zone, hence the regular-file test.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The database's name for a TZID: as it stands, with a prefix such as
// "/mozilla.org/20050126_1/" dropped, or mapped from a Windows name.
std::optional<std::string> database_name(const std::string& tzid) {
    if (known_zone(tzid)) return tzid;
    for (std::size_t slash = tzid.find('/'); slash != std::string::npos;
         slash = tzid.find('/', slash + 1)) {
        // For "/mozilla.org/20050126_1/Europe/Paris" the tails are tried from the longest until
        // "Europe/Paris" is found. A tail without a slash, here "Paris", is not looked up.
        const std::string_view rest = std::string_view(tzid).substr(slash + 1);
        if (rest.find('/') != std::string_view::npos && known_zone(rest)) return std::string(rest);
    }
    if (const auto mapped = zone_for_windows_name(tzid); mapped && known_zone(*mapped))
        return std::string(*mapped);
    return std::nullopt;
}

// Whole days since 1970, rounded down before it too.
std::int64_t days_of(std::int64_t seconds) {
    // Division truncates toward zero: -1 second gives 0 with remainder -1, corrected to day -1.
    return seconds / kDay - (seconds % kDay < 0 ? 1 : 0);
}

std::int64_t time_of_day(const Moment& m) {
    return m.hour * 3600 + m.minute * 60 + m.second;
}

}  // namespace

// Takes "20240315", "20240315T093000" and the latter with "Z"; anything else after the date
// refuses the whole value. The digits are not checked against the calendar here: instant() tests
// for a real date.
std::optional<Moment> parse_moment(std::string_view v) {
    Moment m;
    if (v.size() < 8) return std::nullopt;
    const auto y = digits(v.substr(0, 4)), mo = digits(v.substr(4, 2)), d = digits(v.substr(6, 2));
    if (!y || !mo || !d) return std::nullopt;
    m.date = {*d, *mo, *y};
    v.remove_prefix(8);
    if (v.empty()) return m;
    if (v.size() < 7 || v[0] != 'T') return std::nullopt;
    const auto h = digits(v.substr(1, 2)), mi = digits(v.substr(3, 2)), s = digits(v.substr(5, 2));
    if (!h || !mi || !s) return std::nullopt;
    v.remove_prefix(7);
    if (v == "Z") {
        m.utc = true;
    } else if (!v.empty()) {
        return std::nullopt;
    }
    m.timed = true;
    m.hour = *h;
    m.minute = *mi;
    m.second = *s;
    return m;
}

// Counts the clock reading as if it were UTC; subtracting the zone's offset makes an instant of
// it.
std::int64_t wall_seconds(const Moment& m) {
    return civil_days(m.date) * kDay + time_of_day(m);
}

std::optional<int> parse_utc_offset(std::string_view v) {
    if ((v.size() != 5 && v.size() != 7) || (v[0] != '+' && v[0] != '-')) return std::nullopt;
    const auto h = digits(v.substr(1, 2)), m = digits(v.substr(3, 2));
    const auto s = v.size() == 7 ? digits(v.substr(5, 2)) : std::optional<int>(0);
    if (!h || !m || !s || *m > 59 || *s > 59) return std::nullopt;
    // "+0530" gives 19800 and "-0330" gives -12600.
    const int seconds = *h * 3600 + *m * 60 + *s;
    return v[0] == '-' ? -seconds : seconds;
}

CalendarZones::CalendarZones() {
    // An unset TZ stays distinct from an empty one, since restoring them differs.
    if (const char* tz = std::getenv("TZ")) saved_tz_ = tz;
}

// The process's zone is the user's again once the reading is done.
CalendarZones::~CalendarZones() {
    use_user_zone();
}

void CalendarZones::use_user_zone() {
    if (current_.empty()) return;
    if (saved_tz_) {
        ::setenv("TZ", saved_tz_->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    current_.clear();
}

void CalendarZones::define(const std::string& tzid, std::vector<ZoneObservance> observances) {
    if (observances.size() > kMaxObservances) observances.resize(kMaxObservances);
    defined_[tzid] = std::move(observances);
}

namespace {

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
    // With no months named both iterators are end() and are not dereferenced.
    const auto [low, high] = std::minmax_element(rule.by_month.begin(), rule.by_month.end());
    const int first_month = rule.by_month.empty() ? 1 : *low;
    const int last_month = rule.by_month.empty() ? 12 : *high;
    if (first_month < 1 || last_month > 12) return;
    const std::int64_t start = wall_seconds(o.start);
    std::int64_t to = civil_days({gregorian_month_length(last_month, year), last_month, year});
    if (rule.until) to = std::min(to, civil_days(*rule.until));
    // Walks day by day and lets rule_falls_on decide, from the first day of the lowest month to
    // the last of the highest, or to the rule's until date, included.
    for (std::int64_t d = civil_days({1, first_month, year}); d <= to; ++d) {
        const std::int64_t onset = d * kDay + time_of_day(o.start);
        // The start itself is left out: file_offset has already considered it.
        if (onset > start && onset <= latest.wall &&
            rule_falls_on(rule, o.start.date, civil_from_days(d)))
            latest.consider(onset, o.offset_to);
    }
}

}  // namespace

// The offset in force at a wall time: that of the latest onset before it.
std::optional<int> CalendarZones::file_offset(const std::vector<ZoneObservance>& zone,
                                              std::int64_t wall) {
    if (zone.empty()) return std::nullopt;
    // If +0200 begins on 31 March 2024 and +0100 began on 29 October 2023, a wall time of 1 July
    // 2024 has the March onset as its latest and gets 7200.
    Latest latest{wall, std::nullopt, 0};
    const int year = civil_from_days(days_of(wall)).year;
    for (const ZoneObservance& o : zone) {
        if (!is_real_date(o.start.date)) continue;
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

std::optional<std::int64_t> CalendarZones::database_instant(const Moment& m,
                                                            const std::string& zone) {
    if (current_ != zone) {
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
        current_ = zone;
    }
    std::tm t{};
    t.tm_year = m.date.year - 1900;
    t.tm_mon = m.date.month - 1;
    t.tm_mday = m.date.day;
    t.tm_hour = m.hour;
    t.tm_min = m.minute;
    t.tm_sec = m.second;
    // A negative value leaves it to mktime to find out whether summer time applies.
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    if (when == static_cast<std::time_t>(-1) && t.tm_year != 69) return std::nullopt;
    return static_cast<std::int64_t>(when);
}

std::optional<std::int64_t> CalendarZones::instant(const Moment& m, const std::string* tzid) {
    if (!m.timed || !is_real_date(m.date)) return std::nullopt;
    if (m.utc) return wall_seconds(m);
    if (!tzid) return std::nullopt;
    // The file's own zone goes first; an empty definition gives no offset and falls through to the
    // database. 00:30 on 1 July at +0200 becomes 22:30 UTC on 30 June.
    if (const auto found = defined_.find(*tzid); found != defined_.end()) {
        if (const auto offset = file_offset(found->second, wall_seconds(m)))
            return wall_seconds(m) - *offset;
    }
    if (const auto name = database_name(*tzid)) return database_instant(m, *name);
    return std::nullopt;
}

CivilDate CalendarZones::local_date_of(std::int64_t instant) {
    // database_instant may have left another zone in TZ, and localtime_r would convert by it.
    use_user_zone();
    const auto when = static_cast<std::time_t>(instant);
    std::tm local{};
    localtime_r(&when, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

CivilDate CalendarZones::local_date(const Moment& m, const std::string* tzid) {
    const auto when = instant(m, tzid);
    // All-day moments and times without a usable zone keep the date as written.
    if (!when) return m.date;
    return local_date_of(*when);
}

std::vector<CivilDate> CalendarZones::other_days(const Moment& m, const std::string* tzid) {
    const auto when = instant(m, tzid);
    if (!when) return {};
    const CivilDate here = local_date(m, tzid);
    std::vector<CivilDate> out;
    // UTC offsets run from -12 to +14 hours. An instant of 11:00 UTC on 15 March reaches 23:00 on
    // the 14th and 01:00 on the 16th, so three days are candidates and the local one is dropped.
    const std::int64_t first = days_of(*when - 12 * 3600), last = days_of(*when + 14 * 3600);
    for (std::int64_t d = first; d <= last; ++d) {
        const CivilDate day = civil_from_days(d);
        if (!(day == here)) out.push_back(day);
    }
    return out;
}

}  // namespace qv

/*
 * Turns the fixed-width dates, times and offsets of calendar text, and its durations, into
 * numbers. The parsers give nothing for text of the wrong shape. A Moment keeps its fields as
 * written, and wall_seconds joins them into one count of seconds with the help of days_from_date.
 */
#include "icalendar/calendar_time.h"

namespace qv {
namespace {

constexpr std::int64_t kDay = 86400;

// Signs and blanks are refused. The callers pass two or four characters, so the int cannot
// overflow.
std::optional<int> digits(std::string_view s) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::int64_t unit_seconds(char c) {
    switch (c) {
        case 'W':
            return 7 * kDay;
        case 'D':
            return kDay;
        case 'H':
            return 3600;
        case 'M':
            return 60;
        case 'S':
            return 1;
        default:
            return 0;
    }
}

}  // namespace

std::optional<Moment> parse_moment(std::string_view v) {
    Moment m;
    if (v.size() < 8) return std::nullopt;
    const auto y = digits(v.substr(0, 4)), mo = digits(v.substr(4, 2)), d = digits(v.substr(6, 2));
    if (!y || !mo || !d) return std::nullopt;
    m.date = {*d, *mo, *y};
    v.remove_prefix(8);
    // A date alone ends here with `timed` still false, which sets it apart from midnight written
    // out as T000000.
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

std::int64_t time_of_day(const Moment& m) {
    return m.hour * 3600 + m.minute * 60 + m.second;
}

std::int64_t wall_seconds(const Moment& m) {
    return days_from_date(m.date) * kDay + time_of_day(m);
}

// Division rounds toward zero, so a negative remainder takes one day more: -1 gives day -1, not 0,
// while -86400 divides evenly and stays at -1.
std::int64_t days_of(std::int64_t seconds) {
    return seconds / kDay - (seconds % kDay < 0 ? 1 : 0);
}

// The sign covers the whole value: "-0130" is -(3600 + 1800) = -5400.
std::optional<int> parse_utc_offset(std::string_view v) {
    if ((v.size() != 5 && v.size() != 7) || (v[0] != '+' && v[0] != '-')) return std::nullopt;
    const auto h = digits(v.substr(1, 2)), m = digits(v.substr(3, 2));
    const auto s = v.size() == 7 ? digits(v.substr(5, 2)) : std::optional<int>(0);
    if (!h || !m || !s || *m > 59 || *s > 59) return std::nullopt;
    const int seconds = *h * 3600 + *m * 60 + *s;
    return v[0] == '-' ? -seconds : seconds;
}

std::optional<std::int64_t> duration_seconds(std::string_view v) {
    if (v.starts_with('+')) v.remove_prefix(1);
    if (!v.starts_with('P')) return std::nullopt;
    v.remove_prefix(1);
    std::int64_t total = 0, n = 0;
    bool digits_seen = false;
    for (char c : v) {
        // Past the bound a further digit falls into the branch below, where it is no unit and the
        // value is refused. This keeps `n` small enough for its product with a week's seconds to
        // fit.
        if (c >= '0' && c <= '9' && n <= 100'000'000) {
            n = n * 10 + (c - '0');
            digits_seen = true;
        } else if (c != 'T') {
            if (!unit_seconds(c) || !digits_seen) return std::nullopt;
            total += n * unit_seconds(c);
            n = 0;
            digits_seen = false;
        }
    }
    // A number left without its unit, as in "PT15", is refused.
    if (digits_seen) return std::nullopt;
    return total;
}

}  // namespace qv

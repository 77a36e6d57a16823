/*
 * Reads RRULE text into a RecurrenceRule and finds a series' dates by testing one day after
 * another, not by generating them. parse_rrule fills the rule, and the matching functions then
 * compare a candidate Day with the start's Day, both made by day_at. shown_date hands a series to
 * SeriesWalk, which looks forwards and backwards from today, merges in the added dates and drops
 * the excluded ones. The walk's steps, and the days read for BYSETPOS, are paid from the caller's
 * budget, which ends below 0 when it runs out.
 */
#include "icalendar/recurrence.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace qv {
namespace {

// The whole string must be a number that fits an int: "-1" gives -1, while "", "2x" and
// "99999999999" give nothing. from_chars refuses a leading "+", so it is taken off first.
std::optional<int> integer(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The comparison is exact, so it counts on parse_rrule having put the value in upper case.
std::optional<int> weekday_of(std::string_view s) {
    static constexpr std::string_view names[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    for (int i = 0; i < 7; ++i) {
        if (s == names[i]) return i;
    }
    return std::nullopt;
}

// An empty list succeeds and adds nothing, which leaves the part as if it were not there. A comma
// at the end is accepted, but an empty item between two commas is refused. On failure `out` may
// already hold the earlier items; parse_rrule then gives up the whole rule.
bool integers(std::string_view list, std::vector<int>& out) {
    while (!list.empty()) {
        const auto comma = list.find(',');
        const auto v = integer(list.substr(0, comma));
        if (!v) return false;
        out.push_back(*v);
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return true;
}

// The last two letters of an item are the weekday and what stands before them is the ordinal:
// "-1FR" gives (-1, 5), "MO" gives (0, 1).
bool weekdays(std::string_view list, std::vector<std::pair<int, int>>& out) {
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        // A shorter item would make size() - 2 wrap around and substr throw.
        if (item.size() < 2) return false;
        const auto day = weekday_of(item.substr(item.size() - 2));
        const std::string_view n = item.substr(0, item.size() - 2);
        const auto ordinal = n.empty() ? std::optional<int>(0) : integer(n);
        if (!day || !ordinal) return false;
        out.emplace_back(*ordinal, *day);
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return true;
}

// Takes the first eight characters and ignores the rest, so "20251231T235959Z" gives 31/12/2025
// with no change of zone.
std::optional<CalendarDate> until_date(std::string_view v) {
    if (v.size() < 8) return std::nullopt;
    const auto y = integer(v.substr(0, 4)), m = integer(v.substr(4, 2)),
               d = integer(v.substr(6, 2));
    if (!y || !m || !d) return std::nullopt;
    return CalendarDate{*d, *m, *y};
}

bool contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// A BY list value counted from the end when negative: -1 is the last.
bool matches_counted(const std::vector<int>& list, int position, int total) {
    for (int v : list) {
        // With a total of 31, -1 stands for position 31 and -31 for position 1. A 0 in the list
        // matches nothing, since positions begin at 1.
        if (v == position || (v < 0 && total + 1 + v == position)) return true;
    }
    return false;
}

// A day number together with the calendar facts the rule tests need, so that they are worked out
// once per day.
struct Day {
    std::int64_t days;
    CalendarDate date;
    int weekday, year_day, month_length, year_length;
};

Day day_at(std::int64_t days) {
    const CalendarDate c = date_from_days(days);
    return {days,
            c,
            weekday_from_days(days),
            year_day(c),
            days_in_month(c.month, c.year),
            leap_year(c.year) ? 366 : 365};
}

// Whether `d` lies in a period that INTERVAL keeps, counting periods from the one holding the
// start. Days before the start can pass too: SeriesWalk keeps its own steps on or after it, while
// kept_in_period needs the earlier days of the start's period to count positions.
bool in_period(const RecurrenceRule& r, const Day& start, const Day& d) {
    std::int64_t n = 0;
    if (r.freq == "DAILY") {
        n = d.days - start.days;
    } else if (r.freq == "WEEKLY") {
        // Weeks are compared by their first day, so WKST matters. From a Sunday start, the next
        // day is in a new week when weeks begin on Monday, and INTERVAL=2 refuses it; with WKST=SU
        // both days share a week and it passes.
        auto week = [&](const Day& x) { return x.days - (x.weekday - r.week_start + 7) % 7; };
        n = (week(d) - week(start)) / 7;
    } else if (r.freq == "MONTHLY") {
        n = (d.date.year - start.date.year) * 12 + d.date.month - start.date.month;
    } else if (r.freq == "YEARLY") {
        n = d.date.year - start.date.year;
    } else {
        return false;
    }
    return n % r.interval == 0;
}

// An ordinal counts weekdays within the month, or within the year for a YEARLY rule without
// BYMONTH. For the other frequencies it is ignored and the weekday alone decides.
bool matches_weekday(const RecurrenceRule& r, const Day& d) {
    const bool in_year = r.freq == "YEARLY" && r.by_month.empty();
    for (const auto& [ordinal, weekday] : r.by_day) {
        if (weekday != d.weekday) continue;
        if (ordinal == 0 || (r.freq != "MONTHLY" && r.freq != "YEARLY")) return true;
        const int position = in_year ? d.year_day : d.date.day;
        const int total = in_year ? d.year_length : d.month_length;
        // In a month of 31 days, the 25th gives 24 / 7 + 1 = 4 from the start and -(6 / 7 + 1) =
        // -1 from the end: both the fourth and the last of its weekday. The 24th gives 4 and -2.
        const int from_start = (position - 1) / 7 + 1;
        const int from_end = -((total - position) / 7 + 1);
        if (ordinal == from_start || ordinal == from_end) return true;
    }
    return false;
}

// Without a day part the rule repeats the start's own day.
bool on_starts_day(const RecurrenceRule& r, const Day& start, const Day& d) {
    if (r.freq == "WEEKLY") return d.weekday == start.weekday;
    // Months without that day are skipped, not shortened: a start on the 31st gives no date in
    // April.
    if (r.freq == "MONTHLY") return d.date.day == start.date.day;
    // When BYMONTH is given, matches_by_parts has already checked the month, so the day alone is
    // left to compare.
    if (r.freq == "YEARLY")
        return d.date.day == start.date.day &&
               (!r.by_month.empty() || d.date.month == start.date.month);
    return true;
}

// Every part that is given must accept the day, one matching value in its list being enough; an
// empty list restricts nothing.
bool matches_by_parts(const RecurrenceRule& r, const Day& d) {
    if (!r.by_month.empty() && !contains(r.by_month, d.date.month)) return false;
    if (!r.by_year_day.empty() && !matches_counted(r.by_year_day, d.year_day, d.year_length))
        return false;
    if (!r.by_month_day.empty() && !matches_counted(r.by_month_day, d.date.day, d.month_length))
        return false;
    return r.by_day.empty() || matches_weekday(r, d);
}

// Every part but BYSETPOS.
bool matches_parts(const RecurrenceRule& r, const Day& start, const Day& d) {
    if (!in_period(r, start, d) || !matches_by_parts(r, d)) return false;
    // BYMONTH does not name a day, so a rule with that part alone still takes its day from the
    // start.
    if (r.by_day.empty() && r.by_month_day.empty() && r.by_year_day.empty())
        return on_starts_day(r, start, d);
    return true;
}

// The first and last days of the rule's period that holds `d`.
std::pair<std::int64_t, std::int64_t> period_of(const RecurrenceRule& r, const Day& d) {
    // The week begins as it does in in_period; the two must agree, or BYSETPOS would count over
    // other weeks than INTERVAL does.
    if (r.freq == "WEEKLY") {
        const std::int64_t first = d.days - (d.weekday - r.week_start + 7) % 7;
        return {first, first + 6};
    }
    if (r.freq == "MONTHLY") return {d.days - d.date.day + 1, d.days - d.date.day + d.month_length};
    if (r.freq == "YEARLY") return {d.days - d.year_day + 1, d.days - d.year_day + d.year_length};
    // A DAILY period is a single day, so there BYSETPOS can keep a date only with 1 or -1.
    return {d.days, d.days};
}

// The days of a period that BYSETPOS keeps; `budget` pays for each day looked at.
std::vector<std::int64_t> kept_in_period(const RecurrenceRule& r, const Day& start,
                                         std::pair<std::int64_t, std::int64_t> period,
                                         long& budget) {
    // The days are read in ascending order, so the result is sorted, as the binary searches on it
    // require. When the budget runs out the list is cut short and its positions mean nothing;
    // SeriesWalk's caller finds this out through out_of_budget.
    std::vector<std::int64_t> dates, kept;
    for (std::int64_t d = period.first; d <= period.second && --budget >= 0; ++d)
        if (matches_parts(r, start, day_at(d))) dates.push_back(d);
    const int total = static_cast<int>(dates.size());
    // With four dates found, BYSETPOS=-1 keeps position 4 + 1 - 1 = 4, the last one.
    for (int i = 0; i < total; ++i)
        if (matches_counted(r.by_set_pos, i + 1, total)) kept.push_back(dates[i]);
    return kept;
}

bool matches(const RecurrenceRule& r, const Day& start, const Day& d) {
    if (!matches_parts(r, start, d)) return false;
    if (r.by_set_pos.empty()) return true;
    // Enough for the longest period, a leap year, so this reading is not cut short.
    long budget = 366;
    const auto kept = kept_in_period(r, start, period_of(r, d), budget);
    return std::binary_search(kept.begin(), kept.end(), d.days);
}

// The BY parts and WKST; any other part is one a day-by-day reading cannot follow.
bool take_list_part(RecurrenceRule& r, const std::string& name, const std::string& v) {
    if (name == "BYMONTH") return integers(v, r.by_month);
    if (name == "BYMONTHDAY") return integers(v, r.by_month_day);
    if (name == "BYYEARDAY") return integers(v, r.by_year_day);
    if (name == "BYDAY") return weekdays(v, r.by_day);
    if (name == "WKST") {
        const auto d = weekday_of(v);
        if (d) r.week_start = *d;
        return d.has_value();
    }
    // A position of 0 refuses the whole rule, as positions count from 1 or from -1.
    if (name == "BYSETPOS") return integers(v, r.by_set_pos) && !contains(r.by_set_pos, 0);
    // Times of the day: the same days, several times each.
    if (name == "BYHOUR" || name == "BYMINUTE" || name == "BYSECOND") return true;
    // An unknown part does not refuse the rule: the flag makes SeriesWalk keep the start and the
    // added dates alone.
    r.beyond_days = true;  // BYWEEKNO and the like
    return true;
}

// One NAME=VALUE part of a rule, both in upper case, into the rule; false when
// the value cannot be read.
bool take_part(RecurrenceRule& r, const std::string& name, const std::string& v) {
    if (name == "FREQ") {
        r.freq = v;
        return true;
    }
    if (name == "INTERVAL") {
        const auto n = integer(v);
        // in_period takes a remainder by the interval, so 0 must not get through.
        if (n && *n >= 1) r.interval = *n;
        return n && *n >= 1;
    }
    if (name == "COUNT") {
        r.count = integer(v);
        return r.count && *r.count >= 1;
    }
    if (name == "UNTIL") {
        r.until = until_date(v);
        if (const auto m = parse_moment(v); m && m->timed) r.until_time = m;
        return r.until.has_value();
    }
    return take_list_part(r, name, v);
}

}  // namespace

// Names and values are put in upper case here, which lets the functions below it compare them
// exactly. Empty parts are passed over, so a ";" at the end does no harm.
std::optional<RecurrenceRule> parse_rrule(std::string_view value) {
    RecurrenceRule r;
    while (!value.empty()) {
        const auto semi = value.find(';');
        const std::string_view part = value.substr(0, semi);
        value.remove_prefix(semi == std::string_view::npos ? value.size() : semi + 1);
        if (part.empty()) continue;
        const auto eq = part.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        std::string name(part.substr(0, eq));
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        std::string v(part.substr(eq + 1));
        std::transform(v.begin(), v.end(), v.begin(), ::toupper);
        if (!take_part(r, name, v)) return std::nullopt;
    }
    if (r.freq.empty()) return std::nullopt;
    if (r.freq != "DAILY" && r.freq != "WEEKLY" && r.freq != "MONTHLY" && r.freq != "YEARLY")
        r.beyond_days = true;
    return r;
}

namespace {

// BYYEARDAY 60 to 62 alone, as the export writes a day kept past February's end.
std::optional<std::pair<int, int>> yearly_by_year_day(const RecurrenceRule& r,
                                                      const CalendarDate& start) {
    // 0 stands for a list that does not hold exactly one value, and the range test then refuses
    // it.
    const int n = r.by_year_day.size() == 1 ? r.by_year_day[0] : 0;
    if (n < 60 || n > 62 || !r.by_month.empty() || !r.by_month_day.empty() || year_day(start) != n)
        return std::nullopt;
    // January's 31 days are taken off: 60 gives 29/2, 61 gives 30/2 and 62 gives 31/2.
    return std::pair{n - 31, 2};
}

// A BY list that is empty or holds only `value`.
bool none_or_only(const std::vector<int>& list, int value) {
    return list.empty() || (list.size() == 1 && list[0] == value);
}

}  // namespace

std::optional<std::pair<int, int>> plain_yearly(const RecurrenceRule& r,
                                                const CalendarDate& start) {
    if (r.freq != "YEARLY" || r.interval != 1 || r.count || r.until || r.beyond_days ||
        !r.by_day.empty() || !r.by_set_pos.empty())
        return std::nullopt;
    if (!r.by_year_day.empty()) return yearly_by_year_day(r, start);
    // BYMONTH and BYMONTHDAY may only repeat the start's own date. BYMONTHDAY=-1 on 31 December is
    // not taken as plain, because -1 is not 31.
    if (!none_or_only(r.by_month, start.month) || !none_or_only(r.by_month_day, start.day))
        return std::nullopt;
    return std::pair{start.day, start.month};
}

bool rule_falls_on(const RecurrenceRule& rule, const CalendarDate& start, const CalendarDate& day) {
    return matches(rule, day_at(days_from_date(start)), day_at(days_from_date(day)));
}

namespace {

// One search through a series. It holds references to the series and the budget, so both must
// outlive it, and the excluded days must be sorted for the binary search. first_ has a meaning
// only when the series has a start.
class SeriesWalk {
  public:
    SeriesWalk(const Series& s, long& budget) : s_(s), budget_(budget) {
        if (s.start) first_ = day_at(days_from_date(*s.start));
        // Gives an endless rule an end. This limit and UNTIL bound the rule's dates, not the added
        // ones.
        last_ = days_from_date({31, 12, 2099});
        if (s.rule && s.rule->until) last_ = std::min(last_, days_from_date(*s.rule->until));
    }

    // The first date on or after `from` and the last before it, of the rule
    // and of the added dates together.
    void around(std::int64_t from, std::optional<std::int64_t>& next,
                std::optional<std::int64_t>& before) {
        rule_around(from, next, before);
        for (const std::int64_t d : s_.added) {
            if (excluded(d)) continue;
            // The comparisons are strict, so an added date that the rule also gives changes
            // nothing. Added dates do not use up COUNT.
            if (d >= from && (!next || d < *next)) next = d;
            if (d < from && (!before || d > *before)) before = d;
        }
    }

    // Exactly 0 is still within budget: the last unit has paid for a day that was looked at.
    bool out_of_budget() const { return budget_ < 0; }

  private:
    bool excluded(std::int64_t d) const {
        return std::binary_search(s_.excluded.begin(), s_.excluded.end(), d);
    }

    // The start is a date of the series even when the rule would not give it.
    bool is_date(std::int64_t d) {
        if (d == first_.days) return true;
        if (s_.rule->beyond_days) return false;
        const Day day = day_at(d);
        if (s_.rule->by_set_pos.empty()) return matches(*s_.rule, first_, day);
        // Each period's dates are worked out once.
        const auto period = period_of(*s_.rule, day);
        // Without this store, every day walked in a YEARLY period would read up to 366 days again.
        auto found = kept_.find(period.first);
        if (found == kept_.end())
            found = kept_.emplace(period.first, kept_in_period(*s_.rule, first_, period, budget_))
                        .first;
        return std::binary_search(found->second.begin(), found->second.end(), d);
    }

    void rule_around(std::int64_t from, std::optional<std::int64_t>& next,
                     std::optional<std::int64_t>& before) {
        if (!s_.start) return;
        if (!s_.rule) {
            // Without a rule the start is the one date, and it goes to whichever side of `from` it
            // falls on.
            if (!excluded(first_.days)) (first_.days >= from ? next : before) = first_.days;
        } else if (s_.rule->count) {
            counted_around(from, next, before);
        } else {
            // The two walks share no day: one goes up from `from`, the other down from the day
            // before. Starting no later than last_ spares a series that ended long ago the empty
            // days since.
            next = first_after(std::max(first_.days, from));
            before = last_before(std::min(last_, from - 1));
        }
    }

    // Counted from the start: every date before `from` is walked.
    void counted_around(std::int64_t from, std::optional<std::int64_t>& next,
                        std::optional<std::int64_t>& before) {
        int seen = 0;
        for (std::int64_t d = first_.days; d <= last_ && seen < *s_.rule->count; ++d) {
            if (--budget_ < 0) return;
            if (!is_date(d)) continue;
            // Counted before the exclusion is tested, because an excluded date still uses up
            // COUNT. A daily rule with COUNT=3 from the 1st, with the 2nd excluded, gives the 1st
            // and the 3rd, not the 4th.
            ++seen;
            if (excluded(d)) continue;
            if (d >= from) {
                next = d;
                return;
            }
            before = d;
        }
    }

    // Nothing means either no date up to last_ or an exhausted budget; out_of_budget tells the two
    // apart.
    std::optional<std::int64_t> first_after(std::int64_t from) {
        for (std::int64_t d = from; d <= last_; ++d) {
            if (--budget_ < 0) return std::nullopt;
            if (is_date(d) && !excluded(d)) return d;
        }
        return std::nullopt;
    }

    std::optional<std::int64_t> last_before(std::int64_t from) {
        for (std::int64_t d = from; d >= first_.days; --d) {
            if (--budget_ < 0) return std::nullopt;
            if (is_date(d) && !excluded(d)) return d;
        }
        return std::nullopt;
    }

    const Series& s_;
    long& budget_;
    std::map<std::int64_t, std::vector<std::int64_t>> kept_;  // by a period's first day
    Day first_{};
    std::int64_t last_ = 0;
};

}  // namespace

std::optional<CalendarDate> shown_date(const Series& series, const CalendarDate& today,
                                       long& budget, std::optional<CalendarDate>& previous) {
    SeriesWalk walk(series, budget);
    std::optional<std::int64_t> next, before;
    walk.around(days_from_date(today), next, before);
    // Tested before the results are used, since a walk cut short may have missed a date. A budget
    // already below 0 on entry gives nothing either, even for a series without a rule.
    if (walk.out_of_budget()) return std::nullopt;
    // Written only when there is an earlier date; otherwise `previous` keeps what the caller put
    // in it. When all dates are past, it equals the date returned.
    if (before) previous = date_from_days(*before);
    if (next) return date_from_days(*next);
    if (before) return date_from_days(*before);
    return std::nullopt;
}

}  // namespace qv

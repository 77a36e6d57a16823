/*
 * Turns an iCalendar text into incoming events, reducing a repeating series to an anniversary or
 * to a single date. Collector first stores the raw properties of the whole file in Parsed; the
 * file's zones are then defined, the events are grouped by UID, and Reader interprets one group at
 * a time. That order matters because a zone may follow the events that use it, and a moved
 * occurrence may stand apart from its series. Groups point into Parsed's events, which must
 * therefore stay put until the last group is read. What is dropped or simplified is reported in
 * notes, while an error discards the whole result.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>

#include "tool/events/date_text.h"
#include "tool/events/export_events.h"
#include "tool/events/incoming_event.h"
#include "tool/icalendar/calendar_time.h"
#include "tool/icalendar/content_lines.h"
#include "tool/icalendar/recurrence.h"

namespace qv {
namespace {

// Marks a missing day in day_of(), since zero and negative numbers can be real days.
constexpr std::int64_t kNoDay = INT64_MIN;

const std::string kNotACalendar =
    "pas un calendrier iCalendar complet (BEGIN:VCALENDAR ... END:VCALENDAR attendu)";

// A date value with the zone it is given in, copied out of its line.
struct DatedValue {
    // Owned strings, because the line's views do not outlive the callback while the dates are read
    // after the whole file.
    std::string value;
    std::optional<std::string> tzid;
    explicit DatedValue(const ContentLine& cl) : value(cl.value) {
        if (const auto z = cl.param("TZID")) tzid = std::string(*z);
    }
    // Points into this object, so it is valid no longer than the value itself.
    const std::string* zone() const { return tzid ? &*tzid : nullptr; }
};

// One VEVENT as collected: texts are unescaped, but dates, rules and the duration stay as written
// until Reader parses them.
struct RawEvent {
    int ordinal = 0;
    std::optional<DatedValue> start, end, recurrence_id;
    std::string uid, summary, duration;
    std::optional<std::string> diary_text;
    std::vector<std::string> rules;
    std::vector<DatedValue> exdates, rdates;
    bool cancelled = false;
};

// Zero means that the letter is no unit, which duration_seconds() takes as a refusal. M is
// minutes, as there is no month unit here.
std::int64_t unit_seconds(char c) {
    switch (c) {
        case 'W':
            return 7 * 86400;
        case 'D':
            return 86400;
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

// "P4D", "PT36H", "P1W", "P1DT2H": seconds, or nothing (a negative one too).
std::optional<std::int64_t> duration_seconds(std::string_view v) {
    // Only a plus sign is dropped; a minus sign then fails the test for P, which is how negative
    // durations are refused.
    if (v.starts_with('+')) v.remove_prefix(1);
    if (!v.starts_with('P')) return std::nullopt;
    v.remove_prefix(1);
    std::int64_t total = 0, n = 0;
    bool digits = false;
    for (char c : v) {
        // The cap is tested before the digit is added, so n stays below 1,000,000,010 and its
        // product with a week fits easily in 64 bits. One more digit falls to the unit test below
        // and is refused.
        if (c >= '0' && c <= '9' && n <= 100'000'000) {
            n = n * 10 + (c - '0');
            digits = true;
        } else if (c != 'T') {
            // A unit needs a number before it. "P1DT2H" adds 86400 and then 7200, giving 93600;
            // the T is skipped without effect.
            if (!unit_seconds(c) || !digits) return std::nullopt;
            total += n * unit_seconds(c);
            n = 0;
            digits = false;
        }
    }
    // A number with no unit after it, as in "P4", is refused.
    if (digits) return std::nullopt;
    return total;
}

// The events of one UID: the series (or the single event) and the
// occurrences moved or cancelled by RECURRENCE-ID.
struct Group {
    // Null when the file holds only changed occurrences of the UID; changed is then not empty,
    // which group() relies on.
    const RawEvent* master = nullptr;
    std::vector<const RawEvent*> changed;
};

// Decides what one group becomes. group() builds a Dates from the series and its changes, then
// tries the outcomes in turn: anniversary, impossible date, single shown date. The outcomes that
// yield an event end in take(), which adds the length and the other possible days. One Reader
// serves the whole file, so that its groups share budget_.
class Reader {
  public:
    Reader(IncomingEvents& out, CalendarZones& zones, const CivilDate& today)
        : out_(out), zones_(zones), today_(today) {}

    void group(const Group& g) {
        const RawEvent& first = g.master ? *g.master : *g.changed.front();
        const std::string where = first.uid.empty()
                                      ? "événement n° " + std::to_string(first.ordinal)
                                      : "UID " + first.uid;
        // A cancelled series takes its moved occurrences with it: g.changed is not looked at.
        if (g.master && g.master->cancelled) {
            out_.cancelled.push_back(where);
            note(where, "annulé (STATUS:CANCELLED), laissé de côté");
            return;
        }
        // No start is an error for a series, but normal for a group without a master, whose dates
        // all come from changed_dates().
        const auto start = g.master ? moment_of(g.master->start) : std::nullopt;
        if (g.master && !start) {
            note(where, "pas de date de début (DTSTART) lisible, laissé de côté");
            return;
        }
        Dates d;
        if (start) d.series.start = zones_.local_date(*start, g.master->start->zone());
        if (g.master) master_dates(*g.master, d);
        // Must follow master_dates(), because it also sorts the EXDATE and RDATE days put in the
        // lists there.
        changed_dates(g, d);
        if (g.master && anniversary(*g.master, where, d)) return;
        if (d.series.start && !is_real_date(*d.series.start)) {
            // An impossible date: the import says so with its values.
            IncomingEvent e = event_of(*g.master, where);
            e.date = *d.series.start;
            take(std::move(e), *g.master, std::nullopt);
            return;
        }
        one_date(g, where, d);
    }

  private:
    // What a group's events say of its dates.
    struct Dates {
        Series series;
        // Keyed by day number; when two changes land on one day, the later one in the file wins.
        std::map<std::int64_t, const RawEvent*> moved_to;  // the days changed occurrences fall on
        std::vector<std::string> lost;                     // what an anniversary cannot keep
        std::string what = "série de dates";               // the series, for the notes
    };

    void master_dates(const RawEvent& master, Dates& d) {
        dates_into(master.exdates, d.series.excluded);
        dates_into(master.rdates, d.series.added);
        if (!master.exdates.empty()) d.lost.emplace_back("dates annulées (EXDATE)");
        if (!master.rdates.empty()) d.lost.emplace_back("dates ajoutées (RDATE)");
        if (master.rules.empty()) return;
        // The first rule names the series in the notes even when a second one makes the pattern
        // too uncertain to follow.
        d.series.rule = parse_rrule(master.rules[0]);
        d.what = d.series.rule ? "répétition " + d.series.rule->freq : "répétition illisible";
        if (!d.series.rule || master.rules.size() > 1) {
            // Only its start can be said for sure.
            d.series.rule = RecurrenceRule{};
            // Makes anniversary() decline the series, while the presence of a rule still has
            // one_date() report it as a repetition.
            d.series.rule->beyond_days = true;
        }
    }

    // Gives kNoDay both for an unreadable value and for one that is not wanted, such as the new
    // start of a cancelled occurrence.
    std::int64_t day_of(const std::optional<DatedValue>& v, bool wanted) {
        const auto m = wanted ? moment_of(v) : std::nullopt;
        return m ? civil_days(zones_.local_date(*m, v->zone())) : kNoDay;
    }

    // Occurrences moved or cancelled leave their day; the moved ones count on
    // their new one.
    void changed_dates(const Group& g, Dates& d) {
        // An occurrence moved from the 10th to the 12th excludes the 10th, adds the 12th and is
        // remembered under the 12th. A cancelled one only excludes the 10th.
        for (const RawEvent* c : g.changed) {
            const std::int64_t from = day_of(c->recurrence_id, true);
            const std::int64_t to = day_of(c->start, !c->cancelled);
            if (to != kNoDay) d.moved_to[to] = c;
            // Changed on its own day: still one of the series' dates.
            if (g.master && from != kNoDay && to == from) continue;
            // Without its series, an occurrence is only its own date.
            if (g.master && from != kNoDay) d.series.excluded.push_back(from);
            if (to != kNoDay) d.series.added.push_back(to);
        }
        if (!g.changed.empty()) d.lost.emplace_back("occurrences changées (RECURRENCE-ID)");
        // Sorted once the last day is in, so that shown_date() gets both lists in ascending order.
        std::sort(d.series.excluded.begin(), d.series.excluded.end());
        std::sort(d.series.added.begin(), d.series.added.end());
    }

    // Every year on one day: an anniversary, what else the series says lost.
    bool anniversary(const RawEvent& master, const std::string& where, const Dates& d) {
        const auto& rule = d.series.rule;
        // A rule is set only by master_dates(), after the start was found, so the start can be
        // dereferenced once the rule is known to exist.
        if (!rule || rule->beyond_days || !is_real_date(*d.series.start)) return false;
        const auto day_month = plain_yearly(*rule, *d.series.start);
        if (!day_month) return false;
        IncomingEvent e = event_of(master, where);
        // The year is that of the first occurrence; the day and month come from the rule check.
        e.date = {day_month->first, day_month->second, d.series.start->year};
        e.kind = EventKind::anniversary;
        if (!d.lost.empty()) {
            std::string list;
            for (const std::string& l : d.lost) list += (list.empty() ? "" : ", ") + l;
            note(where, "anniversaire repris sans ses exceptions : " + list);
            e.approximate = true;
        }
        take(std::move(e), master, std::nullopt);
        return true;
    }

    // The one date the diary shows: the next from today, or the last.
    void one_date(const Group& g, const std::string& where, const Dates& d) {
        // Counts dates before exclusions: a start and one RDATE make a series even if an EXDATE
        // removes one of them. A lone changed occurrence without its series counts as 0 + 1, a
        // single date.
        const bool several = d.series.rule || (d.series.start ? 1 : 0) + d.series.added.size() > 1;
        std::optional<CivilDate> previous;
        const auto shown = shown_date(d.series, today_, budget_, previous);
        // The budget covers the whole file, so many modest series can exhaust it together. The
        // error set here makes the caller stop at this group.
        if (budget_ < 0) {
            out_.error = where +
                         " : répétitions trop longues à parcourir (plus de 2 000 000 jours "
                         "examinés dans le fichier)";
            return;
        }
        if (!shown) {
            note(where, several
                            ? d.what + " dont aucune date n'est retenue (EXDATE), laissé de côté"
                            : "sa seule date est annulée (EXDATE), laissé de côté");
            return;
        }
        const auto moved = d.moved_to.find(civil_days(*shown));
        // If the day belongs to a moved occurrence, its own text and length are used. Without a
        // master, the candidate days all come from moved_to, so the lookup succeeds and the null
        // master is not dereferenced.
        const RawEvent& source = moved != d.moved_to.end() ? *moved->second : *g.master;
        IncomingEvent e = event_of(source, where);
        e.date = *shown;
        // Only a single date passes its moment on, for take() to work out the neighbouring days.
        if (!several) return take(std::move(e), source, moment_of(source.start));
        e.approximate = true;
        // Today itself counts as the next date, not as a past one.
        const bool next = civil_days(*shown) >= civil_days(today_);
        note(where, d.what + " non reprise, seule la date du " + two_digit_date(*shown) +
                        (next ? " (la prochaine)" : " (la dernière, toutes sont passées)") +
                        " est importée");
        // Kept because take() receives no moment below; with one it would overwrite also_on.
        if (previous) e.also_on.push_back(*previous);
        take(std::move(e), source, std::nullopt);
    }

    std::optional<Moment> moment_of(const std::optional<DatedValue>& v) const {
        return v ? parse_moment(v->value) : std::nullopt;
    }

    void note(const std::string& where, const std::string& what) {
        out_.notes.push_back(where + " : " + what);
    }

    // Values of EXDATE or RDATE, lists and periods ("début/fin") alike.
    void dates_into(const std::vector<DatedValue>& values, std::vector<std::int64_t>& days) {
        // For "20240301,20240308T100000/PT1H" two days are added, 1 and 8 March: a period counts
        // by its start. An item that cannot be parsed is skipped without a note.
        for (const DatedValue& v : values) {
            std::string_view list = v.value;
            while (!list.empty()) {
                const auto comma = list.find(',');
                std::string_view item = list.substr(0, comma);
                item = item.substr(0, item.find('/'));
                if (const auto m = parse_moment(item))
                    days.push_back(civil_days(zones_.local_date(*m, v.zone())));
                list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
            }
        }
    }

    // The text: the diary's own, kept in the file, while the SUMMARY still says it.
    static IncomingEvent event_of(const RawEvent& ev, const std::string& where) {
        IncomingEvent e;
        e.where = where;
        // If another program changed the SUMMARY, the stored diary text no longer matches it and
        // the SUMMARY wins.
        e.text = ev.diary_text && calendar_summary(*ev.diary_text) == ev.summary ? *ev.diary_text
                                                                                 : ev.summary;
        return e;
    }

    // Its length in days, and where the same instant may have been seen.
    void take(IncomingEvent e, const RawEvent& ev, const std::optional<Moment>& single) {
        if (const int days = span_days(ev); days > 1) {
            e.approximate = true;
            note(e.where, "dure " + std::to_string(days) + " jours, seul le premier est importé");
        }
        // A moment exists only if it was parsed from ev.start, so ev.start holds a value here.
        if (single) e.also_on = zones_.other_days(*single, ev.start->zone());
        out_.events.push_back(std::move(e));
    }

    // Length in calendar days, counting the first. It gives 1 when the start is unusable, or the
    // end is missing or not after the start.
    int span_days(const RawEvent& ev) {
        const auto start = moment_of(ev.start);
        if (!start || !is_real_date(start->date)) return 1;
        const std::string* zone = ev.start->zone();
        std::optional<std::int64_t> from = zones_.instant(*start, zone), to;
        const bool floating = !from;
        // Without an instant for the start, both ends are measured on the wall clock, so that
        // their difference does not mix two scales.
        if (floating) from = wall_seconds(*start);
        // A readable DTEND takes precedence; DURATION is consulted only when there is none.
        if (const auto end = moment_of(ev.end); end && is_real_date(end->date)) {
            to = floating ? wall_seconds(*end) : zones_.instant(*end, ev.end->zone());
            if (!to) to = wall_seconds(*end);
        } else if (const auto d = duration_seconds(ev.duration)) {
            to = *from + *d;
        }
        if (!to || *to <= *from) return 1;
        // For whole dates the end is the first day after the event: 20240301 to 20240304 gives 3.
        // The cap keeps the result within an int.
        if (!start->timed)
            return static_cast<int>(std::min<std::int64_t>((*to - *from) / 86400, 100000));
        // The day of its last second.
        const auto day = [&](std::int64_t t) {
            // Division truncates toward zero, so times before 1970 need one day less: -1 second
            // gives 0 and a negative remainder, hence day -1.
            return civil_days(floating ? civil_from_days(t / 86400 - (t % 86400 < 0 ? 1 : 0))
                                       : zones_.local_date_of(t));
        };
        // Taking one second off the end keeps an event that stops at midnight on its last evening:
        // 22:00 on 1 March to 00:00 on 2 March is 1 day, but to 01:00 on 2 March is 2.
        return static_cast<int>(std::min<std::int64_t>(day(*to - 1) - day(*from) + 1, 100000));
    }

    IncomingEvents& out_;
    CalendarZones& zones_;
    CivilDate today_;
    // Not reset between groups, since the limit is for the file.
    long budget_ = kRecurrenceBudget;
};

// Changes ASCII letters alone, whatever the locale; Collector can then compare component names
// directly.
std::string upper(std::string_view v) {
    std::string s(v);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// What the components of a file hold, before any of it is interpreted: a
// VTIMEZONE may come after the events that use it.
struct Parsed {
    std::vector<RawEvent> events;
    std::vector<std::pair<std::string, std::vector<ZoneObservance>>> zones;
    bool complete = false;
};

// A STANDARD or DAYLIGHT part being read; one with an unreadable onset or
// offset is left out.
struct Observance {
    ZoneObservance o;
    bool ok = true;
};

// Follows BEGIN and END with a stack of open components and sends the other lines according to its
// depth: 2 for a VEVENT or VTIMEZONE, 3 for a zone's STANDARD or DAYLIGHT part. Lines at other
// places are ignored.
class Collector {
  public:
    explicit Collector(Parsed& p) : p_(p) {}

    // False once the file is seen not to be a calendar.
    bool line(const ContentLine& cl) {
        if (cl.is("BEGIN")) return begin(upper(cl.value));
        if (cl.is("END")) return end(upper(cl.value));
        // The exact depth keeps out nested components: the DURATION of a VALARM, at depth 3, must
        // not replace that of its event.
        if (open_.size() == 2 && open_[1] == "VEVENT") {
            event_line(cl, p_.events.back());
        } else if (open_.size() == 2 && open_[1] == "VTIMEZONE") {
            if (cl.is("TZID")) p_.zones.back().first = std::string(cl.value);
        } else if (open_.size() == 3 && open_[1] == "VTIMEZONE" && observance_) {
            observance_line(cl);
        }
        return true;
    }

    // Both tests are needed: an empty text has nothing open but was never complete, and a second
    // calendar cut short leaves components open.
    bool finished() const { return open_.empty() && p_.complete; }

  private:
    bool begin(std::string name) {
        // Depths are tested before the push: 0 means outside a calendar, 1 directly inside it, 2
        // inside one of its components.
        if (open_.empty() && name != "VCALENDAR") return false;
        if (open_.size() == 1 && name == "VEVENT") {
            p_.events.emplace_back();
            p_.events.back().ordinal = static_cast<int>(p_.events.size());
        }
        if (open_.size() == 1 && name == "VTIMEZONE") p_.zones.emplace_back();
        if (open_.size() == 2 && open_[1] == "VTIMEZONE" &&
            (name == "STANDARD" || name == "DAYLIGHT"))
            observance_.emplace();
        open_.push_back(std::move(name));
        return true;
    }

    bool end(const std::string& name) {
        // An END must close the innermost open component; a mismatch, or an END with nothing open,
        // makes the whole file be refused.
        if (open_.empty() || open_.back() != name) return false;
        open_.pop_back();
        if (open_.empty()) p_.complete = true;
        // The depth is back to 2 just when the STANDARD or DAYLIGHT part itself closes; something
        // nested in it would leave 3.
        if (open_.size() == 2 && observance_) {
            if (observance_->ok) p_.zones.back().second.push_back(std::move(observance_->o));
            observance_.reset();
        }
        return true;
    }

    // Of a repeated single property the last one wins, while RRULE, EXDATE and RDATE lines
    // accumulate.
    static void event_line(const ContentLine& cl, RawEvent& ev) {
        if (cl.is("DTSTART")) {
            ev.start.emplace(cl);
        } else if (cl.is("DTEND")) {
            ev.end.emplace(cl);
        } else if (cl.is("DURATION")) {
            ev.duration = std::string(cl.value);
        } else if (cl.is("UID")) {
            ev.uid = unescaped_text(cl.value);
        } else if (cl.is("SUMMARY")) {
            ev.summary = unescaped_text(cl.value);
        } else if (cl.is(kDiaryTextProperty)) {
            ev.diary_text = unescaped_text(cl.value);
        } else if (cl.is("RRULE")) {
            ev.rules.emplace_back(cl.value);
        } else if (cl.is("EXDATE")) {
            ev.exdates.emplace_back(cl);
        } else if (cl.is("RDATE")) {
            ev.rdates.emplace_back(cl);
        } else if (cl.is("STATUS")) {
            ev.cancelled = equal_nocase(cl.value, "CANCELLED");
        } else if (cl.is("RECURRENCE-ID")) {
            ev.recurrence_id.emplace(cl);
        }
    }

    void observance_line(const ContentLine& cl) {
        ZoneObservance& o = observance_->o;
        if (cl.is("DTSTART")) {
            const auto m = parse_moment(cl.value);
            // ok can only go from true to false, so a later good line does not redeem a part with
            // a bad one.
            observance_->ok = observance_->ok && m.has_value();
            if (m) o.start = *m;
        } else if (cl.is("TZOFFSETFROM") || cl.is("TZOFFSETTO")) {
            const auto offset = parse_utc_offset(cl.value);
            // The 0 stored for an unreadable offset is not used, because end() drops the part once
            // ok is false.
            observance_->ok = observance_->ok && offset.has_value();
            (cl.is("TZOFFSETTO") ? o.offset_to : o.offset_from) = offset.value_or(0);
        } else if (cl.is("RRULE")) {
            o.rule = parse_rrule(cl.value);
        } else if (cl.is("RDATE")) {
            std::string_view list = cl.value;
            while (!list.empty()) {
                const auto comma = list.find(',');
                if (const auto m = parse_moment(list.substr(0, comma))) o.added.push_back(*m);
                list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
            }
        }
    }

    Parsed& p_;
    std::vector<std::string> open_;  // the components we are in, in upper case
    // Holds a value only between the BEGIN and END of a STANDARD or DAYLIGHT part.
    std::optional<Observance> observance_;
};

// Events of one UID together, in the order their UIDs first appear.
std::vector<Group> groups_of(const std::vector<RawEvent>& events) {
    std::vector<Group> groups;
    std::map<std::string, std::size_t> by_uid;
    for (const RawEvent& ev : events) {
        // The index that a group added now would get; a known UID replaces it with that of its
        // existing group.
        std::size_t at = groups.size();
        if (!ev.uid.empty()) {
            const auto [it, fresh] = by_uid.emplace(ev.uid, groups.size());
            at = it->second;
            if (fresh) groups.emplace_back();
        } else {
            groups.emplace_back();
        }
        Group& g = groups[at];
        if (ev.recurrence_id) {
            g.changed.push_back(&ev);
        } else if (!g.master) {
            g.master = &ev;
        } else {
            // The same UID twice with no RECURRENCE-ID: two events.
            groups.emplace_back();
            // Reached through back() because adding a group may have invalidated g. by_uid still
            // names the first group, so later changes of this UID go there.
            groups.back().master = &ev;
        }
    }
    return groups;
}

}  // namespace

IncomingEvents events_from_icalendar(const std::string& text, const CivilDate& today) {
    std::string_view body = text;
    // A byte-order mark and blank lines before BEGIN:VCALENDAR, as some programs write.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    // When nothing but blanks is found the search gives npos, and min() turns that into removing
    // everything; the empty text is then refused as no calendar.
    body.remove_prefix(std::min(body.size(), body.find_first_not_of(" \t\r\n")));
    IncomingEvents out;
    Parsed parsed;
    Collector collector(parsed);
    bool broken = false;
    const auto err = for_each_content_line(body, [&](const ContentLine& cl) {
        // The line reader cannot be stopped from here, so the lines after the first misplaced one
        // are passed over.
        if (!broken) broken = !collector.line(cl);
    });
    if (err) {
        out.error = "ligne " + std::to_string(err->line) + " : " + err->what;
        return out;
    }
    if (broken || !collector.finished()) {
        out.error = kNotACalendar;
        return out;
    }
    CalendarZones zones;
    // Must precede the groups, whose dates are converted with these zones.
    for (auto& [tzid, observances] : parsed.zones) {
        if (!tzid.empty()) zones.define(tzid, std::move(observances));
    }
    Reader reader(out, zones, today);
    for (const Group& g : groups_of(parsed.events)) {
        reader.group(g);
        // Events and notes gathered from earlier groups are dropped, so a failed file gives no
        // partial import.
        if (out.error) return {{}, {}, out.error, {}};
    }
    return out;
}

}  // namespace qv

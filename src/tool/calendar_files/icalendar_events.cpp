#include "tool/calendar_files/icalendar_events.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>

#include "icalendar/calendar_parser.h"
#include "icalendar/calendar_zones.h"
#include "icalendar/recurrence.h"
#include "tool/events/date_text.h"
#include "tool/events/export_events.h"

namespace qv {
namespace {

constexpr std::int64_t kNoDay = INT64_MIN;

const std::string kNotACalendar =
    "pas un calendrier iCalendar complet (BEGIN:VCALENDAR ... END:VCALENDAR attendu)";

CivilDate civil(const CalendarDate& d) {
    return {d.day, d.month, d.year};
}

std::vector<CivilDate> civil(const std::vector<CalendarDate>& days) {
    std::vector<CivilDate> out;
    out.reserve(days.size());
    for (const CalendarDate& d : days) out.push_back(civil(d));
    return out;
}

std::string where_of(const CalendarEvent& ev) {
    return ev.uid.empty() ? "événement n° " + std::to_string(ev.ordinal) : "UID " + ev.uid;
}

// The events of one UID: the series (or the single event) and the
// occurrences moved or cancelled by RECURRENCE-ID.
struct Group {
    const CalendarEvent* master = nullptr;
    std::vector<const CalendarEvent*> changed;
};

class Reader {
  public:
    Reader(IncomingEvents& out, const CalendarZones& zones, const CalendarDate& today)
        : out_(out), zones_(zones), today_(today) {}

    void group(const Group& g) {
        if (!g.master && g.changed.size() > 1) return overrides_alone(g);
        const CalendarEvent& first = g.master ? *g.master : *g.changed.front();
        const std::string where = where_of(first);
        if (g.master && g.master->cancelled) {
            out_.cancelled.push_back(where);
            note(where, "annulé (STATUS:CANCELLED), laissé de côté");
            return;
        }
        const auto start = g.master ? moment_of(g.master->start) : std::nullopt;
        if (g.master && !start) {
            note(where, "pas de date de début (DTSTART) lisible, laissé de côté");
            return;
        }
        Dates d;
        if (start) d.series.start = zones_.local_date(*start, g.master->start->zone());
        if (g.master) master_dates(*g.master, *start, d);
        changed_dates(g, d);
        if (g.master && (anniversary(*g.master, where, d) || impossible(*g.master, where, d)))
            return;
        one_date(g, where, d);
    }

  private:
    // Occurrences of a series the file does not hold (as birthday exports
    // write them): each is an event on its own date.
    void overrides_alone(const Group& g) {
        for (const CalendarEvent* c : g.changed) {
            if (c->cancelled) {
                note(where_of(*c), "occurrence annulée (STATUS:CANCELLED), laissée de côté");
            } else {
                group(Group{c, {}});
            }
        }
    }

    // What a group's events say of its dates.
    struct Dates {
        Series series;
        std::map<std::int64_t, const CalendarEvent*>
            moved_to;                         // the days changed occurrences fall on
        std::vector<std::string> lost;        // what an anniversary cannot keep
        std::string what = "série de dates";  // the series, for the notes
    };

    void master_dates(const CalendarEvent& master, const Moment& start, Dates& d) {
        dates_into(master.exdates, d.series.excluded);
        dates_into(master.rdates, d.series.added);
        if (!master.exdates.empty()) d.lost.emplace_back("dates annulées (EXDATE)");
        if (!master.rdates.empty()) d.lost.emplace_back("dates ajoutées (RDATE)");
        if (master.rules.empty()) return;
        d.series.rule = parse_rrule(master.rules[0]);
        d.what = d.series.rule ? "répétition " + d.series.rule->freq : "répétition illisible";
        if (!d.series.rule || master.rules.size() > 1) {
            // Only its start can be said for sure.
            d.series.rule = RecurrenceRule{};
            d.series.rule->beyond_days = true;
        }
        bound_by_until(*d.series.rule, start, master.start->zone(), *d.series.start);
    }

    // UNTIL is a moment of the start's zone; the series runs on the user's
    // days, which may be a day off from that zone's for every occurrence.
    void bound_by_until(RecurrenceRule& rule, const Moment& start, const std::string* tzid,
                        const CalendarDate& first_day) const {
        const auto last = zones_.last_day(rule, start, tzid);
        if (!last) return;
        const std::int64_t shift = days_from_date(first_day) - days_from_date(start.date);
        rule.until = date_from_days(days_from_date(*last) + shift);
    }

    std::int64_t day_of(const std::optional<DatedValue>& v, bool wanted) {
        const auto m = wanted ? moment_of(v) : std::nullopt;
        return m ? days_from_date(zones_.local_date(*m, v->zone())) : kNoDay;
    }

    // Occurrences moved or cancelled leave their day; the moved ones count on
    // their new one.
    void changed_dates(const Group& g, Dates& d) {
        for (const CalendarEvent* c : g.changed) {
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
        std::sort(d.series.excluded.begin(), d.series.excluded.end());
        std::sort(d.series.added.begin(), d.series.added.end());
    }

    // Every year on one day: an anniversary, what else the series says lost.
    bool anniversary(const CalendarEvent& master, const std::string& where, const Dates& d) {
        const auto& rule = d.series.rule;
        if (!rule || rule->beyond_days || !real_date(*d.series.start)) return false;
        const auto day_month = plain_yearly(*rule, *d.series.start);
        if (!day_month) return false;
        IncomingEvent e = event_of(master, where);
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

    // An impossible date: the import says so with its values.
    bool impossible(const CalendarEvent& master, const std::string& where, const Dates& d) {
        if (real_date(*d.series.start)) return false;
        IncomingEvent e = event_of(master, where);
        e.date = civil(*d.series.start);
        take(std::move(e), master, std::nullopt);
        return true;
    }

    // The one date the diary shows: the next from today, or the last.
    void one_date(const Group& g, const std::string& where, const Dates& d) {
        const bool several = d.series.rule || (d.series.start ? 1 : 0) + d.series.added.size() > 1;
        std::optional<CalendarDate> previous;
        const auto shown = shown_date(d.series, today_, budget_, previous);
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
        const auto moved = d.moved_to.find(days_from_date(*shown));
        const CalendarEvent& source = moved != d.moved_to.end() ? *moved->second : *g.master;
        IncomingEvent e = event_of(source, where);
        e.date = civil(*shown);
        if (!several) return take(std::move(e), source, moment_of(source.start));
        e.approximate = true;
        const bool next = days_from_date(*shown) >= days_from_date(today_);
        note(where, d.what + " non reprise, seule la date du " + two_digit_date(civil(*shown)) +
                        (next ? " (la prochaine)" : " (la dernière, toutes sont passées)") +
                        " est importée");
        if (previous) e.also_on.push_back(civil(*previous));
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
        for (const DatedValue& v : values) {
            std::string_view list = v.value;
            while (!list.empty()) {
                const auto comma = list.find(',');
                std::string_view item = list.substr(0, comma);
                item = item.substr(0, item.find('/'));
                if (const auto m = parse_moment(item))
                    days.push_back(days_from_date(zones_.local_date(*m, v.zone())));
                list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
            }
        }
    }

    // The text: the diary's own, kept in the file, while the SUMMARY still says it.
    static IncomingEvent event_of(const CalendarEvent& ev, const std::string& where) {
        IncomingEvent e;
        e.where = where;
        const std::string* own = ev.extension(kDiaryTextProperty);
        e.text = own && calendar_summary(*own) == ev.summary ? *own : ev.summary;
        return e;
    }

    // Its length in days, and where the same instant may have been seen.
    // Its length in days, and where the same instant may have been seen. An
    // event of several days keeps its start's day in its own zone, so that
    // no reading elsewhere moves it.
    void take(IncomingEvent e, const CalendarEvent& ev, const std::optional<Moment>& single) {
        const int days = span_days(ev);
        if (days > 1) {
            e.approximate = true;
            note(e.where, "dure " + std::to_string(days) + " jours, seul le premier est importé");
            if (single && single->timed && !single->utc) e.date = civil(single->date);
        }
        if (single) e.also_on = other_days(e.date, *single, ev.start->zone());
        out_.events.push_back(std::move(e));
    }

    // The days but `shown` that the moment's instant falls on somewhere.
    std::vector<CivilDate> other_days(const CivilDate& shown, const Moment& m,
                                      const std::string* tzid) const {
        std::vector<CalendarDate> days = zones_.other_days(m, tzid);
        if (const auto at = zones_.instant(m, tzid))
            days.push_back(CalendarZones::local_date_of(*at));
        std::vector<CivilDate> out;
        for (const CivilDate& d : civil(days)) {
            if (!(d == shown)) out.push_back(d);
        }
        return out;
    }

    // The event's start and end as seconds of one clock: the wall clock of
    // the start's zone, or UTC seen in the user's zone for a start in UTC.
    struct Stretch {
        std::int64_t from = 0;
        std::optional<std::int64_t> to;
        bool users_zone = false;
    };

    Stretch stretch_of(const CalendarEvent& ev, const Moment& start) const {
        Stretch s;
        const auto start_instant = zones_.instant(start, ev.start->zone());
        s.users_zone = start.utc;
        s.from = s.users_zone ? *start_instant : wall_seconds(start);
        const std::int64_t offset = start_instant ? s.from - *start_instant : 0;
        if (const auto end = moment_of(ev.end); end && real_date(end->date)) {
            const auto end_instant = zones_.instant(*end, ev.end->zone());
            const bool same_clock =
                !start_instant || (!end->utc && !start.utc && ev.end->tzid == ev.start->tzid);
            s.to = end_instant && !same_clock ? *end_instant + offset : wall_seconds(*end);
        } else if (const auto d = duration_seconds(ev.duration)) {
            s.to = s.from + *d;
        }
        return s;
    }

    int span_days(const CalendarEvent& ev) const {
        const auto start = moment_of(ev.start);
        if (!start || !real_date(start->date)) return 1;
        const Stretch s = stretch_of(ev, *start);
        if (!s.to || *s.to <= s.from) return 1;
        if (!start->timed)
            return static_cast<int>(std::min<std::int64_t>((*s.to - s.from) / 86400, 100000));
        // The day of its last second.
        const auto day = [&](std::int64_t t) {
            return s.users_zone ? days_from_date(CalendarZones::local_date_of(t)) : days_of(t);
        };
        return static_cast<int>(std::min<std::int64_t>(day(*s.to - 1) - day(s.from) + 1, 100000));
    }

    IncomingEvents& out_;
    const CalendarZones& zones_;
    CalendarDate today_;
    long budget_ = kRecurrenceBudget;
};

// Lines too long to be kept are left out, not their events.
void note_long_lines(const Calendar& calendar, IncomingEvents& out) {
    for (const LongLine& l : calendar.long_lines) {
        const std::string line = "ligne " + std::to_string(l.line);
        std::string note =
            l.event ? where_of(calendar.events[static_cast<std::size_t>(l.event - 1)]) : line;
        note += l.name.empty() ? " : une ligne" : " : la propriété " + l.name;
        if (l.event) note += " de la " + line;
        note += " dépasse 1 Mio (1 048 576 octets), laissée de côté";
        out.notes.push_back(std::move(note));
    }
}

// Events of one UID together, in the order their UIDs first appear.
std::vector<Group> groups_of(const std::vector<CalendarEvent>& events) {
    std::vector<Group> groups;
    std::map<std::string, std::size_t> by_uid;
    for (const CalendarEvent& ev : events) {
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
            groups.back().master = &ev;
        }
    }
    return groups;
}

}  // namespace

IncomingEvents events_from_icalendar(const std::string& text, const CivilDate& today) {
    IncomingEvents out;
    std::optional<Calendar> calendar = parse_calendar(text);
    if (!calendar) {
        out.error = kNotACalendar;
        return out;
    }
    CalendarZones zones;
    for (auto& [tzid, observances] : calendar->zones) {
        if (!tzid.empty()) zones.define(tzid, std::move(observances));
    }
    note_long_lines(*calendar, out);
    Reader reader(out, zones, {today.day, today.month, today.year});
    for (const Group& g : groups_of(calendar->events)) {
        reader.group(g);
        if (out.error) return {{}, {}, out.error, {}};
    }
    return out;
}

}  // namespace qv

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "tool/events/incoming_event.h"
#include "tool/icalendar/content_lines.h"
#include "tool/icalendar/recurrence.h"

namespace qv {
namespace {

const std::string kNotACalendar =
    "pas un calendrier iCalendar complet (BEGIN:VCALENDAR ... END:VCALENDAR attendu)";

struct Moment {
    CivilDate date;
    bool timed = false;
    int hour = 0, minute = 0, second = 0;
    bool utc = false;
};

std::optional<int> digits(std::string_view s) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "AAAAMMJJ" or "AAAAMMJJTHHMMSS", "Z" after for UTC. The fields are not
// checked here: an impossible date is refused by the import with its values.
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

// A zone name the system's time zone database knows, and nothing that could
// make the name a path outside it.
bool zone_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '_' || c == '-' || c == '+';
}

bool known_zone(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) return false;
    if (!std::all_of(name.begin(), name.end(), zone_name_char)) return false;
    const char* dir = std::getenv("TZDIR");
    const std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Switches the process's zone for mktime and back to the user's zone, which
// the process has again once it is done.
class ZoneSwitch {
  public:
    ZoneSwitch() {
        const char* tz = std::getenv("TZ");
        if (tz) saved_ = tz;
    }
    ~ZoneSwitch() { use_local(); }
    void use(const std::string& zone) {
        if (current_ == zone) return;
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
        current_ = zone;
    }
    void use_local() {
        if (current_.empty()) return;
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        current_.clear();
    }

  private:
    std::optional<std::string> saved_;
    std::string current_;
};

// The date the event falls on for the user: times in UTC or in a known zone
// are seen in the local zone; floating times, dates and times of a zone the
// system does not know are taken as written.
class LocalDates {
  public:
    CivilDate of(const Moment& m, const std::string* tzid) {
        if (!m.timed || !is_real_date(m.date)) return m.date;
        std::tm t{};
        t.tm_year = m.date.year - 1900;
        t.tm_mon = m.date.month - 1;
        t.tm_mday = m.date.day;
        t.tm_hour = m.hour;
        t.tm_min = m.minute;
        t.tm_sec = m.second;
        t.tm_isdst = -1;
        std::time_t when;
        if (m.utc) {
            when = ::timegm(&t);
        } else if (tzid && known_zone(*tzid)) {
            zones_.use(*tzid);
            when = std::mktime(&t);
        } else {
            return m.date;
        }
        zones_.use_local();
        std::tm local{};
        localtime_r(&when, &local);
        return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
    }

  private:
    ZoneSwitch zones_;
};

// A date value with the zone it is given in, copied out of its line.
struct DatedValue {
    std::string value;
    std::optional<std::string> tzid;
    explicit DatedValue(const ContentLine& cl) : value(cl.value) {
        if (const auto z = cl.param("TZID")) tzid = std::string(*z);
    }
    const std::string* zone() const { return tzid ? &*tzid : nullptr; }
};

struct RawEvent {
    std::optional<DatedValue> start;
    std::string uid, summary;
    std::vector<std::string> rules;
    std::vector<DatedValue> exdates;
    bool cancelled = false, changed_occurrence = false;
};

class Reader {
  public:
    explicit Reader(IncomingEvents& out) : out_(out) {}

    void event(RawEvent& ev) {
        ++ordinal_;
        if (ev.changed_occurrence || ev.cancelled) return;
        const std::string where =
            ev.uid.empty() ? "événement n° " + std::to_string(ordinal_) : "UID " + ev.uid;
        const auto start = ev.start ? parse_moment(ev.start->value) : std::nullopt;
        if (!start) {
            out_.error = where + " : pas de date de début (DTSTART) lisible";
            return;
        }
        IncomingEvent e{dates_.of(*start, ev.start->zone()), ev.summary, EventKind::dated, where};
        const std::vector<std::int64_t> excluded = excluded_days(ev);
        const bool first_excluded =
            std::binary_search(excluded.begin(), excluded.end(), civil_days(e.date));

        if (ev.rules.empty()) {
            if (first_excluded) {
                out_.notes.push_back(where +
                                     " : sa seule date est annulée (EXDATE), laissé de côté");
                return;
            }
            out_.events.push_back(std::move(e));
            return;
        }
        const auto rule = parse_rrule(ev.rules[0]);
        if (rule && ev.rules.size() == 1 && take_yearly(*rule, e)) return;
        repeated(rule, std::move(e), excluded, first_excluded);
    }

  private:
    // The days of the EXDATE lines, sorted.
    std::vector<std::int64_t> excluded_days(const RawEvent& ev) {
        std::vector<std::int64_t> excluded;
        for (const DatedValue& ex : ev.exdates) {
            std::string_view list = ex.value;
            while (!list.empty()) {
                const auto comma = list.find(',');
                if (const auto m = parse_moment(list.substr(0, comma)))
                    excluded.push_back(civil_days(dates_.of(*m, ex.zone())));
                list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
            }
        }
        std::sort(excluded.begin(), excluded.end());
        return excluded;
    }

    // Every year on one day: an anniversary.
    bool take_yearly(const RecurrenceRule& rule, IncomingEvent& e) {
        const auto day_month = plain_yearly(rule, e.date);
        if (!day_month) return false;
        e.date.day = day_month->first;
        e.date.month = day_month->second;
        e.kind = EventKind::anniversary;
        out_.events.push_back(std::move(e));
        return true;
    }

    // Any other repetition: its first date not excluded, with a note.
    void repeated(const std::optional<RecurrenceRule>& rule, IncomingEvent e,
                  const std::vector<std::int64_t>& excluded, bool first_excluded) {
        const std::string where = e.where;
        const std::string what = rule ? "répétition " + rule->freq : "répétition illisible";
        std::optional<CivilDate> first = e.date;
        if (first_excluded) {
            first = rule && is_real_date(e.date)
                        ? first_occurrence(*rule, e.date, excluded, budget_)
                        : std::nullopt;
            if (budget_ < 0) {
                out_.error = where +
                             " : répétitions trop longues à parcourir (plus de 2 000 000 jours "
                             "examinés dans le fichier)";
                return;
            }
        }
        if (!first) {
            out_.notes.push_back(where + " : " + what +
                                 " dont aucune date n'est retenue (EXDATE), laissé de côté");
            return;
        }
        e.date = *first;
        out_.notes.push_back(where + " : " + what + " non reprise, seule la première date" +
                             (first_excluded ? " non annulée" : "") + " est importée");
        out_.events.push_back(std::move(e));
    }

    IncomingEvents& out_;
    LocalDates dates_;
    int ordinal_ = 0;
    long budget_ = kRecurrenceBudget;
};

std::string upper(std::string_view v) {
    std::string s(v);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// The components of a calendar, followed line by line; each event to the Reader.
class Components {
  public:
    explicit Components(IncomingEvents& out) : out_(out), reader_(out) {}

    void line(const ContentLine& cl) {
        if (broken_ || out_.error) return;
        if (cl.is("BEGIN")) {
            begin(upper(cl.value));
        } else if (cl.is("END")) {
            end(upper(cl.value));
        } else if (ev_ && open_.size() == 2) {  // not VALARM and the like inside an event
            property(cl);
        }
    }

    // The text was one whole calendar.
    bool whole() const { return !broken_ && open_.empty() && calendar_seen_; }

  private:
    void begin(std::string name) {
        if (open_.empty() && name != "VCALENDAR") {
            broken_ = true;
            return;
        }
        if (open_.size() == 1 && name == "VEVENT") ev_.emplace();
        open_.push_back(std::move(name));
    }

    void end(const std::string& name) {
        if (open_.empty() || open_.back() != name) {
            broken_ = true;
            return;
        }
        open_.pop_back();
        if (open_.empty()) calendar_seen_ = true;
        if (open_.size() == 1 && ev_) {
            reader_.event(*ev_);
            ev_.reset();
        }
    }

    void property(const ContentLine& cl) {
        if (cl.is("DTSTART")) {
            ev_->start.emplace(cl);
        } else if (cl.is("UID")) {
            ev_->uid = unescaped_text(cl.value);
        } else if (cl.is("SUMMARY")) {
            ev_->summary = unescaped_text(cl.value);
        } else if (cl.is("RRULE")) {
            ev_->rules.emplace_back(cl.value);
        } else if (cl.is("EXDATE")) {
            ev_->exdates.emplace_back(cl);
        } else if (cl.is("STATUS")) {
            ev_->cancelled = equal_nocase(cl.value, "CANCELLED");
        } else if (cl.is("RECURRENCE-ID")) {
            ev_->changed_occurrence = true;
        }
    }

    IncomingEvents& out_;
    Reader reader_;
    std::vector<std::string> open_;  // the components we are in, in upper case
    std::optional<RawEvent> ev_;
    bool calendar_seen_ = false, broken_ = false;
};

}  // namespace

IncomingEvents events_from_icalendar(const std::string& text) {
    IncomingEvents out;
    Components components(out);
    const auto err =
        for_each_content_line(text, [&](const ContentLine& cl) { components.line(cl); });
    if (err) {
        out = {};
        out.error = "ligne " + std::to_string(err->line) + " : " + err->what;
        return out;
    }
    if (out.error) return out;
    if (!components.whole()) {
        out = {};
        out.error = kNotACalendar;
    }
    return out;
}

}  // namespace qv

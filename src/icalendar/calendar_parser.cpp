/*
 * Reads calendar text in one pass, line by line, into a Calendar. parse_calendar strips what may
 * precede the first line and feeds each content line to a Collector, which tracks the open
 * components on a stack and sends the line to event_line or observance_line according to where it
 * stands. Event dates and rules are stored as text, while the onsets, offsets and rules of time
 * zones are parsed at once. A component closed out of order makes the whole result empty.
 */
#include "icalendar/calendar_parser.h"

#include <algorithm>
#include <string>

namespace qv {

DatedValue::DatedValue(const ContentLine& cl) : value(cl.value) {
    if (const auto z = cl.param("TZID")) tzid = std::string(*z);
}

// When a property occurs twice, the first one in the file is returned.
const std::string* CalendarEvent::extension(std::string_view name) const {
    for (const auto& [n, v] : extensions) {
        if (equal_nocase(n, name)) return &v;
    }
    return nullptr;
}

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string upper(std::string_view v) {
    std::string s(v);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// Values of a list ("a,b,c") one by one.
template <typename Take>
void for_each_item(std::string_view list, Take take) {
    // An empty item between two commas is passed on, but nothing follows a final comma: "a,,b,"
    // gives "a", "" and "b".
    while (!list.empty()) {
        const auto comma = list.find(',');
        take(list.substr(0, comma));
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
}

// True when the line was one of these properties. A repeated DTSTART, DTEND, RECURRENCE-ID or
// DURATION replaces the earlier one, while EXDATE, RDATE and RRULE lines add up. A list in an
// EXDATE or RDATE stays one unsplit value here.
bool date_property(const ContentLine& cl, CalendarEvent& ev) {
    if (cl.is("DTSTART")) {
        ev.start.emplace(cl);
    } else if (cl.is("DTEND")) {
        ev.end.emplace(cl);
    } else if (cl.is("RECURRENCE-ID")) {
        ev.recurrence_id.emplace(cl);
    } else if (cl.is("EXDATE")) {
        ev.exdates.emplace_back(cl);
    } else if (cl.is("RDATE")) {
        ev.rdates.emplace_back(cl);
    } else if (cl.is("DURATION")) {
        ev.duration = std::string(cl.value);
    } else if (cl.is("RRULE")) {
        ev.rules.emplace_back(cl.value);
    } else {
        return false;
    }
    return true;
}

void event_line(const ContentLine& cl, CalendarEvent& ev) {
    if (date_property(cl, ev)) return;
    if (cl.is("UID")) {
        ev.uid = unescaped_text(cl.value);
    } else if (cl.is("SUMMARY")) {
        ev.summary = unescaped_text(cl.value);
    } else if (cl.is("STATUS")) {
        ev.cancelled = equal_nocase(cl.value, "CANCELLED");
    } else if (cl.name.size() > 2 && equal_nocase(cl.name.substr(0, 2), "X-")) {
        ev.extensions.emplace_back(std::string(cl.name), unescaped_text(cl.value));
    }
}

// A STANDARD or DAYLIGHT part being read; one with an unreadable onset or
// offset is left out.
struct Observance {
    ZoneObservance o;
    bool ok = true;
};

// `ok` is only ever and-ed, so a readable line cannot rescue an observance that had an unreadable
// one. The 0 stored for a bad offset therefore never reaches the calendar. An unreadable RDATE
// item is merely skipped.
void observance_line(const ContentLine& cl, Observance& observance) {
    ZoneObservance& o = observance.o;
    if (cl.is("DTSTART")) {
        const auto m = parse_moment(cl.value);
        observance.ok = observance.ok && m.has_value();
        if (m) o.start = *m;
    } else if (cl.is("TZOFFSETFROM") || cl.is("TZOFFSETTO")) {
        const auto offset = parse_utc_offset(cl.value);
        observance.ok = observance.ok && offset.has_value();
        (cl.is("TZOFFSETTO") ? o.offset_to : o.offset_from) = offset.value_or(0);
    } else if (cl.is("RRULE")) {
        o.rule = parse_rrule(cl.value);
    } else if (cl.is("RDATE")) {
        for_each_item(cl.value, [&](std::string_view item) {
            if (const auto m = parse_moment(item)) o.added.push_back(*m);
        });
    }
}

// The depth of `open_` decides what a line means: 1 is directly inside VCALENDAR, 2 inside an
// event or zone, 3 inside a part of one. The entries appended last to events and zones are the
// ones being filled.
class Collector {
  public:
    explicit Collector(Calendar& c) : c_(c) {}

    // False once the file is seen not to be a calendar.
    bool line(const ContentLine& cl) {
        // Tested before BEGIN and END, so an overlong line never opens or closes a component.
        // begin() has already appended the open event, which makes the number of events its
        // ordinal.
        if (cl.too_long) {
            const bool in_event = open_.size() >= 2 && open_[1] == "VEVENT";
            c_.long_lines.push_back(
                {cl.line, std::string(cl.name), in_event ? static_cast<int>(c_.events.size()) : 0});
            return true;
        }
        if (cl.is("BEGIN")) return begin(upper(cl.value));
        if (cl.is("END")) return end(upper(cl.value));
        // The depth must be exactly 2: a VALARM inside the event stands at 3, and its own SUMMARY
        // or DURATION must not overwrite the event's.
        if (open_.size() == 2 && open_[1] == "VEVENT") {
            event_line(cl, c_.events.back());
        } else if (open_.size() == 2 && open_[1] == "VTIMEZONE") {
            if (cl.is("TZID")) c_.zones.back().first = std::string(cl.value);
        } else if (open_.size() == 3 && open_[1] == "VTIMEZONE" && observance_) {
            observance_line(cl, *observance_);
        }
        return true;
    }

    // An empty stack is not enough, since a text without any component leaves it empty too.
    bool finished() const { return open_.empty() && complete_; }

  private:
    // The depths are tested before the push, so they describe the parent. A VEVENT nested deeper
    // than VCALENDAR goes on the stack but adds no event.
    bool begin(std::string name) {
        if (open_.empty() && name != "VCALENDAR") return false;
        if (open_.size() == 1 && name == "VEVENT") {
            c_.events.emplace_back();
            c_.events.back().ordinal = static_cast<int>(c_.events.size());
        }
        if (open_.size() == 1 && name == "VTIMEZONE") c_.zones.emplace_back();
        if (open_.size() == 2 && open_[1] == "VTIMEZONE" &&
            (name == "STANDARD" || name == "DAYLIGHT"))
            observance_.emplace();
        open_.push_back(std::move(name));
        return true;
    }

    bool end(const std::string& name) {
        if (open_.empty() || open_.back() != name) return false;
        open_.pop_back();
        if (open_.empty()) complete_ = true;
        // Depth 2 after the pop means the STANDARD or DAYLIGHT part itself has closed; a component
        // nested inside it would leave 3.
        if (open_.size() == 2 && observance_) {
            if (observance_->ok) c_.zones.back().second.push_back(std::move(observance_->o));
            observance_.reset();
        }
        return true;
    }

    Calendar& c_;
    std::vector<std::string> open_;  // the components we are in, in upper case
    std::optional<Observance> observance_;
    bool complete_ = false;
};

}  // namespace

std::optional<Calendar> parse_calendar(std::string_view body) {
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    // For a text of blanks only the search gives npos, and min turns that into the whole length,
    // as remove_prefix may not go past the end.
    body.remove_prefix(std::min(body.size(), body.find_first_not_of(" \t\r\n")));
    Calendar calendar;
    Collector collector(calendar);
    bool broken = false;
    for_each_content_line(body, [&](const ContentLine& cl) {
        // The first refused line settles the result; the lines after it are passed over without
        // reaching the collector.
        if (!broken) broken = !collector.line(cl);
    });
    if (broken || !collector.finished()) return std::nullopt;
    return calendar;
}

}  // namespace qv

// Events read from an iCalendar file through libical.
#include <libical/ical.h>

#include <ctime>
#include <memory>

#include "tool/incoming_event.h"

namespace qv {
namespace {

// Lets unique_ptr free a libical tree. Freeing the root frees its children, so components met
// while iterating must not be freed on their own.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// libical gives null for a property that is absent, and a std::string cannot be built from null.
const char* or_empty(const char* s) {
    return s ? s : "";
}

// The date the event falls on for the user: times with a zone are seen in
// the local zone, floating times and dates as written.
CivilDate date_of(const icaltimetype& t) {
    if (t.is_date || (!t.zone && !icaltime_is_utc(t))) return {t.day, t.month, t.year};
    // A UTC time can come without a zone pointer, so the UTC zone is supplied for it.
    const icaltimezone* zone = t.zone ? t.zone : icaltimezone_get_utc_timezone();
    // Going through time_t lets localtime_r apply the local zone, which can change the day: 23:30
    // UTC on 14 July is 15 July where local time is two hours ahead.
    const std::time_t when = icaltime_as_timet_with_zone(t, zone);
    std::tm local{};
    localtime_r(&when, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void read_event(icalcomponent* ev, int ordinal, IncomingEvents& out) {
    const std::string uid = or_empty(icalcomponent_get_uid(ev));
    // Names the event in messages, by its place in the file when it has no UID.
    const std::string where =
        uid.empty() ? "événement n° " + std::to_string(ordinal) : "UID " + uid;
    // An occurrence changed within a series, or a cancelled event, is passed over in silence. Both
    // tests come before DTSTART is read, so such an entry without a date is no error.
    if (icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY)) return;
    if (icalcomponent_get_status(ev) == ICAL_STATUS_CANCELLED) return;

    const icaltimetype start = icalcomponent_get_dtstart(ev);
    if (icaltime_is_null_time(start)) {
        out.error = where + " : pas de date de début (DTSTART) lisible";
        return;
    }
    IncomingEvent e{date_of(start), or_empty(icalcomponent_get_summary(ev)), false, where};
    // The frequency of the first RRULE decides: yearly sets the flag, another one leaves a single
    // event at its start date and a note.
    if (icalproperty* rule = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype r = icalproperty_get_rrule(rule);
        if (r.freq == ICAL_YEARLY_RECURRENCE) {
            e.yearly = true;
        } else {
            out.notes.push_back(where + " : répétition " + icalrecur_freq_to_string(r.freq) +
                                " non reprise, seule la première date est importée");
        }
    }
    out.events.push_back(std::move(e));
}

// `ordinal` is shared by all the calendars of a file and also counts events that are passed over.
// The loop stops at the first error, and a later call with that error set reads nothing.
void read_calendar(icalcomponent* cal, int& ordinal, IncomingEvents& out) {
    for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
         ev && !out.error; ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        read_event(ev, ++ordinal, out);
    }
}

}  // namespace

// Events read before an error stay in the result, so the caller must look at `error` first. Text
// that cannot be parsed gives a null root and ends in the last branch.
IncomingEvents events_from_icalendar(const std::string& text) {
    IncomingEvents out;
    std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(text.c_str()));
    const icalcomponent_kind kind = root ? icalcomponent_isa(root.get()) : ICAL_NO_COMPONENT;
    int ordinal = 0;
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        read_calendar(root.get(), ordinal, out);
    } else if (kind == ICAL_XROOT_COMPONENT) {  // several calendars in one file
        for (icalcomponent* cal =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             cal; cal = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
            read_calendar(cal, ordinal, out);
        }
    } else {
        out.error =
            "pas un calendrier iCalendar complet (BEGIN:VCALENDAR ... END:VCALENDAR attendu)";
    }
    return out;
}

}  // namespace qv

/*
 * Builds the calendar as a tree of libical components and lets the library print it, escaping and
 * folding included. write_icalendar sets the calendar's properties, then hangs on it one VEVENT
 * from make_event for each event, all with the same UTC stamp. Adding a property or component
 * hands it to its parent, so freeing the root frees the tree.
 */
#include "tool/icalendar_writer.h"

#include <libical/ical.h>

#include <memory>

namespace qv {
namespace {

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

icaltimetype ical_date(const CivilDate& d) {
    // The null date is already marked as a date without a time, so three fields are enough.
    icaltimetype t = icaltime_null_date();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    return t;
}

// The caller owns the returned component until it is added to a calendar.
icalcomponent* make_event(const OutgoingEvent& e, const icaltimetype& stamp) {
    icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(ev, icalproperty_new_uid(e.uid.c_str()));
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(ev, icalproperty_new_dtstart(ical_date(e.date)));
    // Some calendars want the end of an all-day event: the next day, excluded.
    icalcomponent_add_property(ev, icalproperty_new_dtend(ical_date(next_day(e.date))));
    icalcomponent_add_property(ev, icalproperty_new_summary(e.text.c_str()));
    icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    if (e.yearly) {
        icalrecurrencetype rule;
        // Sets the BY lists to libical's unset marker; without it the local struct would hold
        // leftover values.
        icalrecurrencetype_clear(&rule);
        rule.freq = ICAL_YEARLY_RECURRENCE;
        icalcomponent_add_property(ev, icalproperty_new_rrule(rule));
    }
    return ev;
}

}  // namespace

std::string write_icalendar(const std::vector<OutgoingEvent>& events, std::time_t stamp) {
    std::unique_ptr<icalcomponent, ComponentFree> cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(),
                               icalproperty_new_prodid("-//Quovarines//quovarin-outil 1.0//FR"));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    // The 0 asks for a date with a time, not a date alone.
    const icaltimetype now =
        icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
    for (const OutgoingEvent& e : events)
        icalcomponent_add_component(cal.get(), make_event(e, now));
    // The _r form returns a buffer the caller owns, so it is copied before being freed.
    char* text = icalcomponent_as_ical_string_r(cal.get());
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

}  // namespace qv

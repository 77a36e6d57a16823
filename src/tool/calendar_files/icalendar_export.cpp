/*
 * Builds iCalendar text by appending one VEVENT after another to a single string, either alone or
 * wrapped in a VCALENDAR. Lines end in CRLF, and free text is escaped before it is folded.
 */
#include "tool/calendar_files/icalendar_export.h"

#include "icalendar/calendar_writer.h"

namespace qv {
namespace {

std::string date_of(const CivilDate& d) {
    return date_value({d.day, d.month, d.year});
}

void append_event(std::string& out, const OutgoingEvent& e, const std::string& stamp) {
    out += "BEGIN:VEVENT\r\n";
    append_folded_line(out, "UID:" + escaped_text(e.uid));
    out += "DTSTAMP:" + stamp + "\r\n";
    out += "DTSTART;VALUE=DATE:" + date_of(e.date) + "\r\n";
    // Some calendars want the end of an all-day event: the next day, excluded.
    out += "DTEND;VALUE=DATE:" + date_of(next_day(e.date)) + "\r\n";
    // The full text goes into a property of its own when the summary differs from it; the import
    // takes it back as long as the SUMMARY still matches.
    const std::string_view summary = calendar_summary(e.text);
    append_folded_line(out, "SUMMARY:" + escaped_text(summary));
    if (summary != e.text)
        append_folded_line(out, std::string(kDiaryTextProperty) + ":" + escaped_text(e.text));
    out += "TRANSP:TRANSPARENT\r\n";
    if (e.kind == EventKind::anniversary) {
        out += "RRULE:FREQ=YEARLY";
        // Zero means no day of the year is set, leaving a plain yearly rule; 60 gives
        // "FREQ=YEARLY;BYYEARDAY=60".
        if (e.year_day) out += ";BYYEARDAY=" + std::to_string(e.year_day);
        out += "\r\n";
    }
    out += "END:VEVENT\r\n";
}

}  // namespace

std::string icalendar_event(const OutgoingEvent& event, std::time_t stamp) {
    std::string out;
    append_event(out, event, utc_stamp(stamp));
    return out;
}

std::string write_icalendar(const std::vector<OutgoingEvent>& events, std::time_t stamp) {
    std::string out =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quovarines//quovarin-outil 1.0//FR\r\n"
        "CALSCALE:GREGORIAN\r\n";
    out.reserve(out.size() + events.size() * 200);
    // Formatted once, so the whole file carries one DTSTAMP.
    const std::string now = utc_stamp(stamp);
    for (const OutgoingEvent& e : events) append_event(out, e, now);
    out += "END:VCALENDAR\r\n";
    return out;
}

}  // namespace qv

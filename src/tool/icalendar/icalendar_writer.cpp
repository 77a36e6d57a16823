/*
 * Writes events as iCalendar text, either one bare VEVENT or a whole calendar around several. Both
 * ways go through append_event, which escapes the free text first and folds the line afterwards,
 * so that the fold counts the bytes really written. The events of one calendar share the same
 * stamp.
 */
#include "tool/icalendar/icalendar_writer.h"

#include <cstdio>

namespace qv {

void append_folded_line(std::string& out, std::string_view line) {
    constexpr std::size_t kWidth = 75;
    // A line of 160 ASCII bytes comes out as 75, then a blank and 74, then a blank and 11.
    std::size_t width = kWidth;
    while (line.size() > width) {
        // The byte at cut would open the next line, so cut moves back while that byte continues a
        // character.
        std::size_t cut = width;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        width = kWidth - 1;  // the leading blank counts
    }
    out.append(line);
    out += "\r\n";
}

std::string escaped_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the source, so the backslashes added for other characters are not escaped
    // again.
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ';':
                out += "\\;";
                break;
            case ',':
                out += "\\,";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

std::string date_value(const CivilDate& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    return buf;
}

void append_event(std::string& out, const OutgoingEvent& e, const std::string& stamp) {
    out += "BEGIN:VEVENT\r\n";
    append_folded_line(out, "UID:" + escaped_text(e.uid));
    out += "DTSTAMP:" + stamp + "\r\n";
    out += "DTSTART;VALUE=DATE:" + date_value(e.date) + "\r\n";
    // Some calendars want the end of an all-day event: the next day, excluded.
    out += "DTEND;VALUE=DATE:" + date_value(next_day(e.date)) + "\r\n";
    const std::string_view summary = calendar_summary(e.text);
    append_folded_line(out, "SUMMARY:" + escaped_text(summary));
    // The diary's own text is written beside the summary only when calendar_summary changed it.
    if (summary != e.text)
        append_folded_line(out, std::string(kDiaryTextProperty) + ":" + escaped_text(e.text));
    out += "TRANSP:TRANSPARENT\r\n";
    if (e.kind == EventKind::anniversary) {
        out += "RRULE:FREQ=YEARLY";
        // A zero year_day adds no BYYEARDAY, and the rule then repeats on the date of DTSTART.
        if (e.year_day) out += ";BYYEARDAY=" + std::to_string(e.year_day);
        out += "\r\n";
    }
    out += "END:VEVENT\r\n";
}

}  // namespace

std::string utc_stamp(std::time_t stamp) {
    std::tm utc{};
    gmtime_r(&stamp, &utc);
    char buf[96];
    // tm_year counts from 1900 and tm_mon from 0: a stamp of 0 gives 19700101T000000Z.
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buf;
}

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
    const std::string now = utc_stamp(stamp);
    for (const OutgoingEvent& e : events) append_event(out, e, now);
    out += "END:VCALENDAR\r\n";
    return out;
}

}  // namespace qv

/*
 * Builds calendar text from values: dates and stamps are formatted, TEXT is escaped, and finished
 * lines are folded onto the end of an output string. Escaping comes before folding, since
 * append_folded_line writes its input as it stands.
 */
#include "icalendar/calendar_writer.h"

#include <cstdio>

namespace qv {

void append_folded_line(std::string& out, std::string_view line) {
    constexpr std::size_t kWidth = 75;
    std::size_t width = kWidth;
    while (line.size() > width) {
        // The cut moves back to the first byte of a character: one lying at offsets 74 and 75 goes
        // whole to the next line. An ASCII line of 200 octets is split into 75, 74 and 51.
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
    // Going byte by byte is fine for UTF-8, whose longer sequences contain no ASCII bytes.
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

std::string date_value(const CalendarDate& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    return buf;
}

std::string utc_stamp(std::time_t stamp) {
    std::tm utc{};
    gmtime_r(&stamp, &utc);
    char buf[96];
    // tm counts years from 1900 and months from 0.
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buf;
}

}  // namespace qv

#include "tool/agenda.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "dates/day_number.h"
#include "dates/feasts.h"
#include "dates/year_refresh.h"
#include "store/cp437.h"
#include "tool/date_text.h"
#include "tool/printable.h"

namespace qv {

// The list's critical attributes, black on red, light gray and magenta, as
// terminal colour sequences.
const char* urgency_colour(Urgency u) {
    switch (u) {
        case Urgency::overdue:
            return "\x1b[30;41m";
        case Urgency::today:
            return "\x1b[30;47m";
        case Urgency::coming:
            return "\x1b[30;45m";
    }
    return "";
}

const char* urgency_label(Urgency u) {
    switch (u) {
        case Urgency::overdue:
            return "en retard  ";
        case Urgency::today:
            return "aujourd'hui";
        case Urgency::coming:
            return "à venir    ";
    }
    return "";
}

std::vector<AgendaLine> agenda_lines(const EventTable& table, const Settings& settings,
                                     const CivilDate& today) {
    const std::int32_t t = compute_day_number(today);
    std::vector<AgendaLine> lines;
    for (int i = 1; i <= table.event_count; ++i) {
        // Anniversaries and feasts come back every year: around the turn of
        // the year the nearest one may be last year's or next year's.
        const bool yearly = is_permanent(table[i].text);
        for (int year = today.year - (yearly ? 1 : 0); year <= today.year + (yearly ? 1 : 0);
             ++year) {
            EventRecord rec = table[i];
            refresh_for_year(rec, year);
            const std::int32_t d = compute_day_number(rec.day, rec.month, rec.year);
            const std::optional<Urgency> u = urgency_of(d, t, settings);
            if (!u) continue;
            rec.day_number = d;
            lines.push_back({rec, *u, static_cast<int>(d < t ? t - d : d - t)});
        }
    }
    // In date order, as the sorted list shows them; equal dates keep the table's order.
    std::stable_sort(lines.begin(), lines.end(), [](const AgendaLine& a, const AgendaLine& b) {
        return a.event.day_number < b.event.day_number;
    });
    return lines;
}

std::string format_agenda_line(const AgendaLine& line, bool colour) {
    const EventRecord& e = line.event;
    char count[8];
    std::snprintf(count, sizeof count, "%2d", line.days);
    const std::string weekday = weekday_abbrev(compute_day_number(e.day, e.month, e.year));
    std::string text = list_date(e.day, e.month, e.year) + " " + weekday + " " + count + " " +
                       urgency_label(line.urgency) + " " + printable(to_utf8(e.text));
    if (!colour) return text;
    // The colour ends before the line does, so the terminal is left as found.
    return urgency_colour(line.urgency) + text + "\x1b[0m";
}

}  // namespace qv

namespace qv {

std::string format_agenda_tsv(const AgendaLine& line) {
    const EventRecord& e = line.event;
    std::string label = urgency_label(line.urgency);
    label.erase(label.find_last_not_of(' ') + 1);
    std::string text = printable(to_utf8(e.text));
    for (char& c : text) {
        if (c == '\t') c = ' ';
    }
    return iso_date(actual_date(e.day, e.month, e.year)) + "\t" + std::to_string(line.days) + "\t" +
           label + "\t" + text;
}

}  // namespace qv

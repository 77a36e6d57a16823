#include "tool/agenda.h"

#include <cstdio>
#include <memory>

#include "console/cp437.h"
#include "dates/day_number.h"
#include "dates/year_refresh.h"
#include "store/sort.h"

namespace qv {
namespace {

// The list's critical attributes, black on red, light gray and magenta, as
// terminal colour sequences.
const char* colour_of(Urgency u) {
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

const char* label_of(Urgency u) {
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

}  // namespace

std::vector<AgendaLine> agenda_lines(const EventTable& table, const Settings& settings,
                                     const CivilDate& today) {
    auto work = std::make_unique<EventTable>(table);
    for (int i = 1; i <= work->event_count; ++i) refresh_for_year((*work)[i], today.year);
    sort_and_index(*work);

    const std::int32_t t = compute_day_number(today.day, today.month, today.year);
    std::vector<AgendaLine> lines;
    for (int i = 1; i <= work->event_count; ++i) {
        const EventRecord& rec = (*work)[i];
        const std::int32_t d = compute_day_number(rec.day, rec.month, rec.year);
        const std::optional<Urgency> u = urgency_of(d, t, settings);
        if (!u) continue;
        lines.push_back({rec, *u, static_cast<int>(d < t ? t - d : d - t)});
    }
    return lines;
}

std::string format_agenda_line(const AgendaLine& line, bool colour) {
    const EventRecord& e = line.event;
    char count[8];
    std::snprintf(count, sizeof count, "%2d", line.days);
    const std::string weekday = weekday_abbrev(compute_day_number(e.day, e.month, e.year));
    std::string text = list_date(e.day, e.month, e.year) + " " + weekday + " " + count + " " +
                       label_of(line.urgency) + " " + to_utf8(e.text);
    if (!colour) return text;
    // The colour ends before the line does, so the terminal is left as found.
    return colour_of(line.urgency) + text + "\x1b[0m";
}

}  // namespace qv

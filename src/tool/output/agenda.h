// The events of the critical window, as the list colours them, for printing.
#pragma once

#include <string>
#include <vector>

#include "dates/civil_date.h"
#include "dates/critical_window.h"
#include "store/event_record.h"
#include "store/settings.h"

namespace qv {

struct AgendaLine {
    EventRecord event;  // refreshed for today's year
    Urgency urgency = Urgency::today;
    int days = 0;  // as the list's Js column counts them: no sign
};

// The list's colour of an urgency as a terminal sequence, and its word padded
// to 11 columns ("en retard  ", "aujourd'hui", "à venir    ").
const char* urgency_colour(Urgency u);
const char* urgency_label(Urgency u);

// The events of the window in date order, each dated as start-up would date
// it; an anniversary or a feast takes its nearest occurrence, so that next
// January's are seen coming in December and last December's are overdue in
// January.
std::vector<AgendaLine> agenda_lines(const EventTable& table, const Settings& settings,
                                     const CivilDate& today);

// Date, weekday, day count, what the count means and the text, in UTF-8; with
// `colour` the line takes the list's colour for its urgency.
std::string format_agenda_line(const AgendaLine& line, bool colour);

// For scripts: the real date as AAAA-MM-JJ, the day count, the urgency in
// words and the text, separated by tabs, with no padding.
std::string format_agenda_tsv(const AgendaLine& line);

}  // namespace qv

// The events of the critical window, as the list colours them, for printing.
#pragma once

#include <string>
#include <vector>

#include "dates/critical_window.h"
#include "store/event_record.h"
#include "store/settings.h"
#include "tool/civil_date.h"

namespace qv {

struct AgendaLine {
    EventRecord event;  // refreshed for today's year
    Urgency urgency = Urgency::today;
    int days = 0;  // as the list's Js column counts them: no sign
};

// Refreshes a copy of the table as start-up does, sorts it, and keeps the
// events of the window in date order.
std::vector<AgendaLine> agenda_lines(const EventTable& table, const Settings& settings,
                                     const CivilDate& today);

// Date, weekday, day count, what the count means and the text, in UTF-8; with
// `colour` the line takes the list's colour for its urgency.
std::string format_agenda_line(const AgendaLine& line, bool colour);

}  // namespace qv

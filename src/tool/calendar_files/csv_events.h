// The diary's events as CSV, in the form the export writes (date, weekday, text).
#pragma once

#include <string>
#include <vector>

#include "tool/events/export_events.h"
#include "tool/events/incoming_event.h"

namespace qv {

// Header "date,jour,texte"; the date as JJ/MM/AAAA, the weekday's name.
std::string write_csv(const std::vector<OutgoingEvent>& events);

// The CSV that the export writes: columns "date" and "texte" found by the
// header, a text beginning with "*" marks a permanent event; a row whose
// date cannot be read is left out with a note.
IncomingEvents events_from_csv(const std::string& text);

}  // namespace qv

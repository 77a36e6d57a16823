// Events printed by agenda, liste and chercher: lines for people, tab-separated
// columns or a JSON array for scripts.
#pragma once

#include <string>
#include <vector>

#include "tool/events/occurrences.h"

namespace qv {

// How agenda, liste and chercher print their events.
enum class OutputFormat { text, tsv, json };

// Text: the day it falls on in the list's form (29/2 of a common year is 1/3), weekday, days from
// today without a sign, what they mean ("en retard", "aujourd'hui", "à venir" inside the critical
// window, "passé" or "plus tard" outside it) and the text; with `colour` the
// events of the window take the list's colours.
// TSV: ISO date, days from today without a sign, the same word, text.
// JSON: an array of {"date", "text", "kind", "days", "urgency"}.
// Texts in UTF-8, control characters shown as "?"; a date past its month's
// end is given in ISO form as the day it runs on to.
std::string format_occurrences(const std::vector<Occurrence>& list, OutputFormat format,
                               bool colour);

}  // namespace qv

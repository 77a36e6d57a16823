// Events that follow the calendar year: permanent events (text beginning with
// "*") and the movable feasts Easter, Ascension Day and Pentecost.
#pragma once

#include <optional>
#include <string>

#include "store/event_record.h"

namespace qv {

// The feast texts as stored, in code page 437.
const std::string& easter_text();     // "* Jour de Pâques"
const std::string& ascension_text();  // "* Jour de l'Ascension"
const std::string& pentecost_text();  // "* Jour de la Pentecôte"

// A text beginning with "*" marks a permanent event.
bool is_permanent(const std::string& text);
// One of the three feast texts, exactly as stored.
bool is_feast(const std::string& text);

// day_number and weekday from day, month and year.
void stamp_date(EventRecord& rec);

// year <- current_year, day/month <- Easter Sunday (Gauss's rule).
void easter_date(EventRecord& rec, int current_year);
void set_easter(EventRecord& rec, int current_year);
void set_ascension(EventRecord& rec, int current_year);
void set_pentecost(EventRecord& rec, int current_year);
// The feast text that a word typed for a new event stands for: PAQUES,
// ASCENSION or PENTECOTE in any mix of upper and lower case, with nothing else
// (an accent or a blank makes an ordinary text).
std::optional<std::string> feast_named(const std::string& typed);
// When the record's text is such a word, the record becomes that feast of
// `year` (text, date and stamp) and the result is true.
bool set_named_feast(EventRecord& rec, int year);
// The feast whose text the record holds takes that year's date; other texts
// are left alone.
void refresh_feast(EventRecord& rec, int year);
// year <- current_year, day and month kept, then the date stamped.
void renew_permanent(EventRecord& rec, int current_year);

}  // namespace qv

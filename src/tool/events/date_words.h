// A day as a user types it on the command line: a date, or words counted
// from today.
#pragma once

#include <optional>
#include <string_view>

#include "dates/civil_date.h"

namespace qv {

// "J/M/AAAA" and "AAAA-MM-JJ" as always; "aujourd'hui", "demain",
// "après-demain", "hier" (accents and case free); a weekday name, "lundi" to
// "dimanche": the next such day after today, a week on when today is that day;
// "+N" and "-N" days from today; "JJ/MM": the next date with that day and
// month, today included (a day no year has, 31/04, is kept as typed in this
// year or the next, and runs on as the diary's dates do). Nothing when it is
// none of these.
std::optional<CivilDate> typed_day(std::string_view typed, const CivilDate& today);

// One of those forms, whatever the date it gives: what ajouter takes for a
// date before the text.
bool looks_like_day(std::string_view typed);

// "JJ/MM" alone.
bool is_day_and_month(std::string_view typed);

// What the forms are, for the messages that refuse one.
inline constexpr const char* kDayForms =
    "JJ/MM/AAAA, AAAA-MM-JJ, JJ/MM, aujourd'hui, demain, après-demain, hier, lundi…dimanche, +N ou "
    "-N";

}  // namespace qv

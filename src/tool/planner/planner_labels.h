// What every form of the planning writes beside the days: names, titles,
// counts.
#pragma once

#include <cstddef>
#include <string>

#include "tool/planner/planner_days.h"

namespace qv {

// Whether any event shown lies in the critical window: its colours then
// need a key.
bool any_urgency(const Planner& planner);

// French names: "Janvier" to "Décembre", "Lundi" to "Dimanche" and their
// one-letter forms, weekdays counted from Monday.
const char* french_month_name(int month);
const char* french_day_name(int weekday);
const char* french_day_letter(int weekday);

// "+3": how many events a crowded day leaves out.
std::string more_label(std::size_t left_out);

// "Planning 2027", "Planning mars 2027" or "Planning mars 2027 – mai 2027".
std::string planner_title(const PlannerPeriod& period);

}  // namespace qv

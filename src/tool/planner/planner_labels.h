// What every form of the planning writes beside the days: the marks and
// their key, names, week numbers, titles, counts.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "tool/planner/planner_days.h"

namespace qv {

// The marks a page may give its days and events, in the order of its key.
enum class Mark { weekend, holiday, feast, today, overdue, of_the_day, coming };
inline constexpr std::size_t kMarkCount = 7;
// "week-end", "jour férié", "fête mobile", "date du jour", "en retard",
// "aujourd'hui", "à venir".
const char* mark_name(Mark mark);
Mark mark_of(Urgency urgency);

// Which marks a page uses, for its key.
struct PageMarks {
    std::array<bool, kMarkCount> used{};
    void add(const PlannerDay& day);
    bool has(Mark mark) const { return used[static_cast<std::size_t>(mark)]; }
};

// French names: "Janvier" to "Décembre", "Lundi" to "Dimanche" and the
// diary's two letters "Lu" to "Di", weekdays counted from Monday.
const char* french_month_name(int month);
const char* french_day_name(int weekday);
const char* french_day_letters(int weekday);

// The ISO 8601 week the date belongs to: weeks from Monday, the first being
// the one that holds the year's first Thursday.
int iso_week(const CivilDate& date);
// "S23": the week's label on the pages.
std::string week_label(const CivilDate& date);

// "+3": how many events a crowded day leaves out.
std::string more_label(std::size_t left_out);

// "Planning 2027", "Planning mars 2027" or "Planning mars 2027 – mai 2027".
std::string planner_title(const PlannerPeriod& period);

}  // namespace qv

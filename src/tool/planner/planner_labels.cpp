/*
 * Turns planning values into the French words and short labels drawn around the days. Enum values
 * and numbers index constant tables, and names come back as pointers to static text that no caller
 * has to free. The marks of a page are gathered day by day into a set of flags, an event's urgency
 * being mapped to its mark first. Week labels build on the ISO week number, titles on the month
 * names.
 */
#include "tool/planner/planner_labels.h"

#include "dates/day_number.h"

namespace qv {

const char* mark_name(Mark mark) {
    // In the order of Mark, whose value is the index: a mark added or moved there must be added or
    // moved here, and counted in kMarkCount.
    static constexpr const char* names[kMarkCount] = {"week-end",     "jour férié", "fête mobile",
                                                      "date du jour", "en retard",  "aujourd'hui",
                                                      "à venir"};
    return names[static_cast<std::size_t>(mark)];
}

Mark mark_of(Urgency urgency) {
    switch (urgency) {
        case Urgency::overdue:
            return Mark::overdue;
        case Urgency::today:
            return Mark::of_the_day;
        case Urgency::coming:
            break;
    }
    return Mark::coming;
}

// Flags are set and never cleared here, so calls for several days add up to one page's key. An
// event without an urgency adds no mark.
void PageMarks::add(const PlannerDay& day) {
    const auto mark = [this](Mark m) { used[static_cast<std::size_t>(m)] = true; };
    if (day.weekend) mark(Mark::weekend);
    if (!day.holiday.empty()) mark(Mark::holiday);
    if (day.feast) mark(Mark::feast);
    if (day.today) mark(Mark::today);
    for (const PlannerEvent& e : day.events) {
        if (e.urgency) mark(mark_of(*e.urgency));
    }
}

const char* french_month_name(int month) {
    static constexpr const char* names[] = {"Janvier",   "Février", "Mars",     "Avril",
                                            "Mai",       "Juin",    "Juillet",  "Août",
                                            "Septembre", "Octobre", "Novembre", "Décembre"};
    // Months count from 1, the table from 0; a number outside 1 to 12 gives an empty text.
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

const char* french_day_name(int weekday) {
    static constexpr const char* names[] = {"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                            "Vendredi", "Samedi", "Dimanche"};
    return weekday >= 0 && weekday < 7 ? names[weekday] : "";
}

const char* french_day_letters(int weekday) {
    static constexpr const char* letters[] = {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"};
    return weekday >= 0 && weekday < 7 ? letters[weekday] : "";
}

int iso_week(const CivilDate& date) {
    const std::int64_t days = civil_days(date);
    const int weekday = (civil_weekday(days) + 6) % 7;  // 0 = Monday
    // The week's Thursday decides its year.
    const CivilDate thursday = civil_from_days(days - weekday + 3);
    // Friday 1 January 2027 has weekday 4, so its Thursday is 31 December 2026, day 365: 364 / 7 +
    // 1 gives week 53.
    return (day_of_year(thursday) - 1) / 7 + 1;
}

std::string more_label(std::size_t left_out) {
    std::string label = "+";  // piece by piece: GCC 12 -O3 warns wrongly on "+" + to_string
    label += std::to_string(left_out);
    return label;
}

std::string week_label(const CivilDate& date) {
    std::string label = "S";  // piece by piece, as more_label
    label += std::to_string(iso_week(date));
    return label;
}

std::string planner_title(const PlannerPeriod& p) {
    if (p.whole_year) return "Planning " + std::to_string(p.first_year);
    const auto month = [](int m, int y) {
        // Changing one byte is enough: each month name starts with an ASCII capital, Février and
        // Août too.
        std::string name = french_month_name(m);
        // Inside a sentence a French month takes no capital.
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
        return name + " " + std::to_string(y);
    };
    std::string title = "Planning " + month(p.first_month, p.first_year);
    if (p.first_month != p.last_month || p.first_year != p.last_year)
        title += " – " + month(p.last_month, p.last_year);
    return title;
}

}  // namespace qv

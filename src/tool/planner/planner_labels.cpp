#include "tool/planner/planner_labels.h"

namespace qv {

bool any_urgency(const Planner& planner) {
    for (const PlannerMonth& month : planner.months) {
        for (const PlannerDay& day : month.days) {
            for (const PlannerEvent& e : day.events) {
                if (e.urgency) return true;
            }
        }
    }
    return false;
}

const char* french_month_name(int month) {
    static constexpr const char* names[] = {"Janvier",   "Février", "Mars",     "Avril",
                                            "Mai",       "Juin",    "Juillet",  "Août",
                                            "Septembre", "Octobre", "Novembre", "Décembre"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

const char* french_day_name(int weekday) {
    static constexpr const char* names[] = {"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                            "Vendredi", "Samedi", "Dimanche"};
    return weekday >= 0 && weekday < 7 ? names[weekday] : "";
}

const char* french_day_letter(int weekday) {
    static constexpr const char* letters[] = {"L", "M", "M", "J", "V", "S", "D"};
    return weekday >= 0 && weekday < 7 ? letters[weekday] : "";
}

std::string more_label(std::size_t left_out) {
    std::string label = "+";  // piece by piece: GCC 12 -O3 warns wrongly on "+" + to_string
    label += std::to_string(left_out);
    return label;
}

std::string planner_title(const PlannerPeriod& p) {
    if (p.whole_year) return "Planning " + std::to_string(p.first_year);
    const auto month = [](int m, int y) {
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

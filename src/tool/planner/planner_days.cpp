#include "tool/planner/planner_days.h"

#include "dates/day_number.h"
#include "text/cp437.h"
#include "tool/events/occurrences.h"

namespace qv {
namespace {

void mark_holidays(std::vector<PlannerMonth>& months, HolidayRegion region) {
    const int base = months.front().year * 12 + months.front().month;
    for (int year = months.front().year; year <= months.back().year; ++year) {
        for (const PublicHoliday& h : public_holidays(year, region)) {
            const int index = h.date.year * 12 + h.date.month - base;
            if (index < 0 || index >= static_cast<int>(months.size())) continue;
            // 1 May may be Ascension Day too.
            std::string& name =
                months[static_cast<std::size_t>(index)].days[h.date.day - 1].holiday;
            name += name.empty() ? h.name : std::string(", ") + h.name;
        }
    }
}

std::vector<PlannerMonth> empty_months(const PlannerPeriod& p, const CivilDate& today) {
    std::vector<PlannerMonth> months;
    for (int y = p.first_year, m = p.first_month; y * 12 + m <= p.last_year * 12 + p.last_month;) {
        PlannerMonth month{m, y, {}};
        const int length = gregorian_month_length(m, y);
        const std::int64_t first = civil_days({1, m, y});
        for (int d = 1; d <= length; ++d) {
            PlannerDay day;
            day.date = {d, m, y};
            day.weekday = (civil_weekday(first + d - 1) + 6) % 7;
            day.weekend = day.weekday >= 5;
            day.today = day.date == today;
            month.days.push_back(std::move(day));
        }
        months.push_back(std::move(month));
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return months;
}

}  // namespace

Planner build_planner(const EventTable& table, const Settings& settings, const CivilDate& today,
                      const PlannerPeriod& period, const PlannerChoices& choices) {
    Planner planner{period, today, empty_months(period, today)};
    mark_holidays(planner.months, choices.holidays);
    // A day on each side: in 1900, which the diary counts as a leap year, an
    // event of 29/2 runs on to the 1st of March of the real calendar.
    const CivilDate from{0, period.first_month, period.first_year};
    const CivilDate to{month_length(period.last_month, period.last_year) + 1, period.last_month,
                       period.last_year};
    const int base = period.first_year * 12 + period.first_month;
    for (const Occurrence& o : occurrences_between(table, settings, today, from, to)) {
        const CivilDate on = actual_date(o.event.day, o.event.month, o.event.year);
        const int index = on.year * 12 + on.month - base;
        if (index < 0 || index >= static_cast<int>(planner.months.size())) continue;
        PlannerDay& day = planner.months[static_cast<std::size_t>(index)].days[on.day - 1];
        day.events.push_back({to_utf8(o.event.text), choices.neutral ? std::nullopt : o.urgency});
        if (kind_of(o.event) == EventKind::feast) day.feast = true;
    }
    return planner;
}

const char* mark_name(Mark mark) {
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

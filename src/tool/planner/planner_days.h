// The days a planning shows, month by month, each with the events that fall
// on it in the years shown and the marks its page gives it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dates/civil_date.h"
#include "dates/critical_window.h"
#include "store/event_record.h"
#include "store/settings.h"
#include "tool/planner/planner_holidays.h"
#include "tool/planner/planner_period.h"

namespace qv {

struct PlannerEvent {
    std::string text;                // UTF-8, as the list shows it
    std::optional<Urgency> urgency;  // inside the critical window only
};

struct PlannerDay {
    CivilDate date;
    int weekday = 0;  // 0 = Monday, as the planning's weeks begin
    bool weekend = false;
    bool feast = false;   // Easter, Ascension Day or Pentecost falls on it
    std::string holiday;  // the public holiday's name, empty on a working day
    bool today = false;
    std::vector<PlannerEvent> events;  // in date order, then table order
};

// What the person printing chose beside the period.
struct PlannerChoices {
    HolidayRegion holidays = HolidayRegion::france;
    bool neutral = false;  // no critical window: weekends, holidays and today's frame only
};

struct PlannerMonth {
    int month = 0, year = 0;
    std::vector<PlannerDay> days;  // from the 1st to the last day
};

struct Planner {
    PlannerPeriod period;
    CivilDate made;  // the day the planning is drawn, for its title
    std::vector<PlannerMonth> months;
};

// Every day of the period, on the calendar other programs use: a dated event
// on the day it runs on to, an anniversary or a feast on its date in each
// year shown (29/2 on 1/3 in a common year), coloured as the list colours it
// from `today` unless the choice is a neutral print.
Planner build_planner(const EventTable& table, const Settings& settings, const CivilDate& today,
                      const PlannerPeriod& period, const PlannerChoices& choices = {});

}  // namespace qv

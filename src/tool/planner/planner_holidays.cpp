/*
 * Lists a year's public holidays from a table of fixed dates and a table of distances from Easter,
 * adds two more for Alsace-Moselle, and sorts the result by date. A region of none gives an empty
 * list.
 */
#include "tool/planner/planner_holidays.h"

#include <algorithm>

#include "dates/feasts.h"
#include "store/event_record.h"

namespace qv {
namespace {

struct FixedHoliday {
    int day, month;
    const char* name;
};

constexpr FixedHoliday kFrance[] = {
    {1, 1, "Jour de l'an"},    {1, 5, "Fête du Travail"}, {8, 5, "Victoire 1945"},
    {14, 7, "Fête nationale"}, {15, 8, "Assomption"},     {1, 11, "Toussaint"},
    {11, 11, "Armistice"},     {25, 12, "Noël"},
};

struct EasterHoliday {
    int after_easter;
    const char* name;
};

constexpr EasterHoliday kFranceMovable[] = {
    {1, "Lundi de Pâques"}, {39, "Ascension"}, {50, "Lundi de Pentecôte"}};

CivilDate easter_sunday(int year) {
    EventRecord rec;
    easter_date(rec, year);
    return {rec.day, rec.month, rec.year};
}

}  // namespace

std::vector<PublicHoliday> public_holidays(int year, HolidayRegion region) {
    std::vector<PublicHoliday> days;
    if (region == HolidayRegion::none) return days;
    for (const FixedHoliday& h : kFrance) days.push_back({{h.day, h.month, year}, h.name});
    // Working in day numbers lets an offset cross months: with Easter on 28 March, 39 days later
    // is 6 May.
    const std::int64_t easter = civil_days(easter_sunday(year));
    for (const EasterHoliday& h : kFranceMovable)
        days.push_back({civil_from_days(easter + h.after_easter), h.name});
    if (region == HolidayRegion::alsace_moselle) {
        days.push_back({civil_from_days(easter - 2), "Vendredi saint"});
        days.push_back({{26, 12, year}, "Saint-Étienne"});
    }
    // Two holidays may share a date. The stable sort then keeps the order they were added in, the
    // fixed one before the one that follows Easter.
    std::stable_sort(days.begin(), days.end(), [](const PublicHoliday& a, const PublicHoliday& b) {
        return civil_days(a.date) < civil_days(b.date);
    });
    return days;
}

// Any other name gives no value, so the caller can tell a wrong name from a region;
// HolidayRegion::none has no name here.
std::optional<HolidayRegion> holiday_region_named(const std::string& name) {
    if (name == "france") return HolidayRegion::france;
    if (name == "alsace-moselle") return HolidayRegion::alsace_moselle;
    return std::nullopt;
}

}  // namespace qv

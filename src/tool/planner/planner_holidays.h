// The public holidays a planning marks: France's, and those Alsace and the
// Moselle keep besides.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dates/civil_date.h"

namespace qv {

enum class HolidayRegion { none, france, alsace_moselle };

struct PublicHoliday {
    CivilDate date;
    const char* name;  // UTF-8: "Lundi de Pâques"
};

// The holidays of `year` in date order; the movable ones follow Easter as
// the diary computes it.
std::vector<PublicHoliday> public_holidays(int year, HolidayRegion region);

// "france" or "alsace-moselle".
std::optional<HolidayRegion> holiday_region_named(const std::string& name);

}  // namespace qv

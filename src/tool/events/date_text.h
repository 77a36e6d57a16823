// Dates as the companion command writes them.
#pragma once

#include <string>

#include "dates/civil_date.h"

namespace qv {

// "AAAA-MM-JJ".
std::string iso_date(const CivilDate& date);

// "JJ/MM/AAAA" with zeros, for files; the list's form has blanks instead.
std::string two_digit_date(const CivilDate& date);
std::string list_date(int day, int month, int year);

}  // namespace qv

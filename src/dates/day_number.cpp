/*
 * Turns a date into a consecutive day number by arithmetic alone, and reduces that number modulo 7
 * to index the weekday tables, which therefore must start with Sunday.
 */
#include "dates/day_number.h"

#include <array>

namespace qv {
namespace {

// floor division for possibly negative operands (dates outside the usual range).
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

constexpr std::array<const char*, 7> kNames = {"Dimanche", "Lundi   ", "Mardi   ", "Mercredi",
                                               "Jeudi   ", "Vendredi", "Samedi  "};
constexpr std::array<const char*, 7> kAbbrevs = {"Di", "Lu", "Ma", "Me", "Je", "Ve", "Sa"};

}  // namespace

std::int32_t compute_day_number(int day, int month, int year) {
    // January and February count as months 13 and 14 of the year before.
    const std::int64_t y = month >= 3 ? year : year - 1;
    const std::int64_t m = month >= 3 ? month + 1 : month + 13;
    // With the year starting in March, 153 * m / 5 adds up the 31 and 30 day months. For 1/1/2000,
    // y = 1999 and m = 14 give 730134 + 428 + 1 - 621049 = 109514, a Saturday.
    return static_cast<std::int32_t>(floor_div(1461 * y, 4) + floor_div(153 * m, 5) + day - 621049);
}

int month_length(int month, int year) {
    switch (month) {
        case 2:
            return year % 4 == 0 ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        default:
            return 31;
    }
}

int weekday_index(std::int32_t n) {
    // The second modulo is needed because n % 7 is negative for negative n: -1 gives 6.
    return static_cast<int>(((n % 7) + 7) % 7);
}

std::string weekday_name(std::int32_t n) {
    return kNames[weekday_index(n)];
}

std::string weekday_abbrev(std::int32_t n) {
    return kAbbrevs[weekday_index(n)];
}

}  // namespace qv

/*
 * Formats dates through snprintf, which cuts a result too long for its buffer; files get zeros,
 * while the list pads with blanks, 1/5/2024 giving " 1/ 5/2024".
 */
#include "tool/events/date_text.h"

#include <cstdio>

namespace qv {

std::string iso_date(const CivilDate& date) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buf;
}

std::string two_digit_date(const CivilDate& date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date.day, date.month, date.year);
    return buf;
}

std::string list_date(int day, int month, int year) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%2d/%2d/%4d", day, month, year);
    return buf;
}

}  // namespace qv

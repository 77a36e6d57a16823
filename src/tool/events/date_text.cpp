#include "tool/events/date_text.h"

#include <cstdio>

namespace qv {
namespace {

// `value` in `width` digits with zeros in front, when it fits: an import or an export writes a
// date for every event, and snprintf is most of that work.
bool put_digits(char* at, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) {
        if (value < 0) return false;
        at[i] = static_cast<char>('0' + value % 10);
    }
    return value == 0;
}

}  // namespace

std::string iso_date(const CivilDate& date) {
    char buf[24] = "0000-00-00";
    if (put_digits(buf, date.year, 4) && put_digits(buf + 5, date.month, 2) &&
        put_digits(buf + 8, date.day, 2))
        return std::string(buf, 10);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buf;
}

std::string two_digit_date(const CivilDate& date) {
    char buf[16] = "00/00/0000";
    if (put_digits(buf, date.day, 2) && put_digits(buf + 3, date.month, 2) &&
        put_digits(buf + 6, date.year, 4))
        return std::string(buf, 10);
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date.day, date.month, date.year);
    return buf;
}

std::string list_date(int day, int month, int year) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%2d/%2d/%4d", day, month, year);
    return buf;
}

}  // namespace qv

/*
 * Reads dates from text, normalises stored ones and formats them. Parsing cuts the text into
 * fields, converts each one with number and passes all three to checked, so one bad field rejects
 * the whole date. It does not compare the day with the month's length: 31/2 is accepted as it
 * stands, and actual_date later carries the surplus days into real months.
 */
#include "tool/civil_date.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "dates/day_number.h"

namespace qv {
namespace {

// The digit limits apply to the length of the field, so "007" is no day and "24" is no year.
std::optional<int> number(std::string_view text, std::size_t min_digits, std::size_t max_digits) {
    if (text.size() < min_digits || text.size() > max_digits) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end is compared as
    // well; otherwise "1a" would pass as 1.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<CivilDate> checked(std::optional<int> d, std::optional<int> m, std::optional<int> y) {
    if (!d || !m || !y || *d < 1 || *d > 31 || *m < 1 || *m > 12) return std::nullopt;
    return CivilDate{*d, *m, *y};
}

}  // namespace

CivilDate system_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900.
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

std::optional<CivilDate> parse_date(std::string_view text) {
    const auto slash1 = text.find('/');
    if (slash1 != std::string_view::npos) {
        const auto slash2 = text.find('/', slash1 + 1);
        if (slash2 == std::string_view::npos) return std::nullopt;
        return checked(number(text.substr(0, slash1), 1, 2),
                       number(text.substr(slash1 + 1, slash2 - slash1 - 1), 1, 2),
                       number(text.substr(slash2 + 1), 4, 4));
    }
    // The length and both dashes are checked first, which keeps the fixed substr positions below
    // within the text.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        return checked(number(text.substr(8, 2), 2, 2), number(text.substr(5, 2), 2, 2),
                       number(text.substr(0, 4), 4, 4));
    }
    return std::nullopt;
}

CivilDate actual_date(int day, int month, int year) {
    CivilDate d{day, month, year};
    // Day 0 is the last day of the month before: 0/1/2024 steps back to December 2023, then adds
    // its 31 days. The month must move first, because the length added is that of the month being
    // entered.
    while (d.day < 1) {
        if (--d.month < 1) {
            d.month = 12;
            --d.year;
        }
        d.day += month_length(d.month, d.year);
    }
    // Here the length of the month being left is taken off before the month moves: 31/2/2023 loses
    // 28 days and becomes 3/3/2023. The month passed in must be 1 to 12, as only single steps are
    // wrapped.
    while (d.day > month_length(d.month, d.year)) {
        d.day -= month_length(d.month, d.year);
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

CivilDate next_day(const CivilDate& date) {
    // The carry in actual_date handles the end of a month or a year.
    return actual_date(date.day + 1, date.month, date.year);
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

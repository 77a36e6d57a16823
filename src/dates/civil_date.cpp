/*
 * Reads typed dates, carries overlong days into real dates, and converts dates to and from day
 * counts. parse_date checks only field ranges, so it may return 31/2; is_real_date detects such a
 * date and actual_date carries it onward. The counts from civil_days and compute_day_number have
 * different origins and leap-year rules, so they must not be mixed.
 */
#include "dates/civil_date.h"

#include <charconv>

namespace qv {
namespace {

std::optional<int> number(std::string_view text, std::size_t min_digits, std::size_t max_digits) {
    if (text.size() < min_digits || text.size() > max_digits) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end test is what rejects "1a".
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<CivilDate> checked(std::optional<int> d, std::optional<int> m, std::optional<int> y) {
    if (!d || !m || !y || *d < 1 || *d > 31 || *m < 1 || *m > 12) return std::nullopt;
    return CivilDate{*d, *m, *y};
}

}  // namespace

std::optional<CivilDate> parse_date(std::string_view text) {
    const auto slash1 = text.find('/');
    if (slash1 != std::string_view::npos) {
        const auto slash2 = text.find('/', slash1 + 1);
        if (slash2 == std::string_view::npos) return std::nullopt;
        return checked(number(text.substr(0, slash1), 1, 2),
                       number(text.substr(slash1 + 1, slash2 - slash1 - 1), 1, 2),
                       number(text.substr(slash2 + 1), 4, 4));
    }
    // Both dashes are at fixed places, so the fields can be cut out by position; each must fill
    // its full width.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        return checked(number(text.substr(8, 2), 2, 2), number(text.substr(5, 2), 2, 2),
                       number(text.substr(0, 4), 4, 4));
    }
    return std::nullopt;
}

CivilDate actual_date(int day, int month, int year) {
    CivilDate d{day, month, year};
    // Borrows from earlier months: day 0 of 3/2000 becomes 29/2/2000. The month steps back first,
    // because the length added is that of the month entered.
    while (d.day < 1) {
        if (--d.month < 1) {
            d.month = 12;
            --d.year;
        }
        d.day += gregorian_month_length(d.month, d.year);
    }
    while (d.day > gregorian_month_length(d.month, d.year)) {
        // The length is subtracted before the month advances, since it belongs to the month being
        // left: 31/2/2001 gives 3/3/2001.
        d.day -= gregorian_month_length(d.month, d.year);
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

CivilDate next_day(const CivilDate& date) {
    return actual_date(date.day + 1, date.month, date.year);
}

std::int32_t compute_day_number(const CivilDate& date) {
    return compute_day_number(date.day, date.month, date.year);
}

bool gregorian_leap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int gregorian_month_length(int month, int year) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    return month == 2 && gregorian_leap(year) ? 29 : lengths[month - 1];
}

bool is_real_date(const CivilDate& d) {
    return d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= gregorian_month_length(d.month, d.year);
}

// Howard Hinnant's days_from_civil and civil_from_days.
std::int64_t civil_days(const CivilDate& date) {
    // Years are counted from March, which puts the leap day last: 1/1/1970 belongs to year 1969,
    // with mp 10 and doy 306.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    // Division truncates toward zero, so 399 is taken off first for negative years; this keeps yoe
    // in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (date.month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Removes the leap days before dividing by 365. On the era's last day, doe 146096, this gives
    // 145999 / 365 = 399 and not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {day, month, year};
}

int day_of_year(const CivilDate& date) {
    return static_cast<int>(civil_days(date) - civil_days({1, 1, date.year})) + 1;
}

int civil_weekday(std::int64_t days) {
    // 1/1/1970 was a Thursday.
    const std::int64_t w = (days + 4) % 7;
    // The remainder is negative before 28/12/1969: days = -5 gives -1, raised to 6, a Saturday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

}  // namespace qv

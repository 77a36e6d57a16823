/*
 * Reads the planning's options from text: a month or run of months, a paper size, an output
 * format. A run is cut at its first dash, each side is read as a month, and the two are then
 * compared. Text that does not fit gives an empty optional.
 */
#include "tool/planner/planner_period.h"

#include <charconv>

#include "dates/day_number.h"

namespace qv {
namespace {

struct MonthOfYear {
    int month, year;
};

// "MM/AAAA", the month with one or two digits.
std::optional<MonthOfYear> month_of_year(const std::string& s) {
    const auto slash = s.find('/');
    if (slash == std::string::npos || slash == 0 || slash > 2 || s.size() - slash - 1 != 4)
        return std::nullopt;
    int month = 0, year = 0;
    const char* begin = s.data();
    // The end pointer must reach the slash, which refuses letters after the digits as well as no
    // digits at all.
    if (std::from_chars(begin, begin + slash, month).ptr != begin + slash) return std::nullopt;
    if (std::from_chars(begin + slash + 1, begin + s.size(), year).ptr != begin + s.size())
        return std::nullopt;
    if (month < 1 || month > 12 || !year_in_range(year)) return std::nullopt;
    return MonthOfYear{month, year};
}

}  // namespace

PlannerPeriod year_period(int year) {
    return {1, year, 12, year, true};
}

MonthSpan parse_month_span(const std::string& text) {
    const auto dash = text.find('-');
    // Without a dash, npos makes substr take the whole text, and the one month is both first and
    // last.
    const auto first = month_of_year(text.substr(0, dash));
    const auto last = dash == std::string::npos ? first : month_of_year(text.substr(dash + 1));
    if (!first || !last) return {};
    // Months counted on one scale: 12/2026 is 24324 and 01/2027 is 24325, so that run goes
    // forwards.
    if (last->year * 12 + last->month < first->year * 12 + first->month)
        return {std::nullopt, true};
    return {PlannerPeriod{first->month, first->year, last->month, last->year, false}};
}

std::optional<PaperSize> paper_size_named(const std::string& name) {
    if (name == "A4" || name == "a4") return PaperSize::a4;
    if (name == "A3" || name == "a3") return PaperSize::a3;
    return std::nullopt;
}

std::optional<PlannerFormat> planner_format_named(const std::string& name) {
    if (name == "pdf") return PlannerFormat::pdf;
    if (name == "html") return PlannerFormat::html;
    if (name == "text") return PlannerFormat::text;
    return std::nullopt;
}

}  // namespace qv

// What the planning verb draws: a whole year on one page, or a run of months
// with a page each, and in which form.
#pragma once

#include <optional>
#include <string>

namespace qv {

enum class PlannerFormat { pdf, html, text };
enum class PaperSize { a4, a3 };

struct PlannerPeriod {
    int first_month = 1, first_year = 0, last_month = 12, last_year = 0;
    bool whole_year = true;  // one page for the twelve months
};

PlannerPeriod year_period(int year);

// "MM/AAAA" or "MM/AAAA-MM/AAAA", years 1900 to 2099, the first month not
// after the last: a well-formed run that goes backwards is told apart.
struct MonthSpan {
    std::optional<PlannerPeriod> period;
    bool backwards = false;
};
MonthSpan parse_month_span(const std::string& text);

// "A4" or "A3", in either case.
std::optional<PaperSize> paper_size_named(const std::string& name);

// "pdf", "html" or "text".
std::optional<PlannerFormat> planner_format_named(const std::string& name);

}  // namespace qv

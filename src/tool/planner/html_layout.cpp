#include "tool/planner/html_layout.h"

#include <cstdio>
#include <vector>

#include "tool/planner/text_measure.h"

namespace qv {
namespace {

// A4 portrait inside 10 mm margins: the title, the days' names, the key.
constexpr double kMonthPage = 277, kMonthTop = 13 + 6, kMonthKey = 6;
constexpr double kSizes[] = {7.5 * kPointMm, 7 * kPointMm, 6.5 * kPointMm, 6 * kPointMm};
// Kerning only narrows a text; this covers the browser's rounding.
constexpr double kSlack = 0.995;
constexpr double kBorders = 0.2;

double event_height(const PlannerEvent& e, double size, double width) {
    return wrapped_lines(e.text, width / size) * kEventLineHeight * size + kHtmlGap;
}

// The events that fit one after the other, with room for "+N" when not all do.
std::size_t fitting(const PlannerDay& day, double size, double width, double room) {
    std::vector<double> below{0};  // the height the first i events take
    for (const PlannerEvent& e : day.events)
        below.push_back(below.back() + event_height(e, size, width));
    if (below.back() <= room) return day.events.size();
    std::size_t shown = day.events.size();
    while (shown > 0 && below[shown] + kEventLineHeight * size > room) --shown;
    return shown;
}

}  // namespace

std::string css_mm(double length) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.2fmm", length);
    return buf;
}

double html_month_row(int weeks) {
    return (kMonthPage - kMonthTop - kMonthKey) / weeks;
}

CellFit month_cell_fit(const PlannerDay& day, double row) {
    const double width = (kHtmlDayColumn - kBorders - 2 * kHtmlCellPad - kHtmlSign) * kSlack;
    // A millimetre to spare below the last event.
    double room = row - kBorders - 2 * kHtmlCellPad - kHtmlMonthNumberSize * kEventLineHeight - 1;
    if (!day.holiday.empty()) room -= kHtmlHolidaySize * kEventLineHeight;
    for (const double size : kSizes) {
        if (fitting(day, size, width, room) == day.events.size()) return {size, day.events.size()};
    }
    return {kSizes[3], fitting(day, kSizes[3], width, room)};
}

std::size_t year_cell_shown(const PlannerDay& day) {
    const std::size_t count = day.events.size();
    return count > kHtmlYearLines ? kHtmlYearLines - 1 : count;
}

}  // namespace qv

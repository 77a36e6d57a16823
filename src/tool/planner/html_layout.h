// The sizes of the HTML page's printed cells, in millimetres, and what each
// crowded cell can show there: measured by the font's advances, as the PDF
// measures its own, so that the print never loses an event without "+N".
#pragma once

#include <cstddef>
#include <string>

#include "tool/planner/planner_days.h"

namespace qv {

inline constexpr double kPointMm = 25.4 / 72;

// "2.65mm": a length for the style sheet.
std::string css_mm(double length);

// The year page: each cell has room for two event lines.
inline constexpr std::size_t kHtmlYearLines = 2;
inline constexpr double kHtmlYearEventSize = 6.5 * kPointMm, kHtmlYearNumberSize = 7 * kPointMm;

// The month pages: the rows share the page's height below the title and
// the key; the cells' type shrinks from 7.5 to 6 points.
double html_month_row(int weeks);
inline constexpr double kHtmlDayColumn = (190.0 - 7) / 7;  // beside the week numbers
inline constexpr double kHtmlMonthNumberSize = 12 * kPointMm, kHtmlHolidaySize = 7 * kPointMm;
inline constexpr double kHtmlCellPad = 0.8, kHtmlSign = 1.0, kHtmlGap = 0.5;

struct CellFit {
    double size = 0;        // of the events' type, in mm
    std::size_t shown = 0;  // the events printed; "+N" stands for the others
};

// How the events of a day fit a month page's cell `row` mm high.
CellFit month_cell_fit(const PlannerDay& day, double row);

// How many events a year page's cell prints: all when they fit its lines,
// else one line fewer, which the last line's "+N" stands for.
std::size_t year_cell_shown(const PlannerDay& day);

}  // namespace qv

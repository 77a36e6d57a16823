// The year on one A4 landscape page: a column a month, a row a day of the
// month, each cell with its weekday's letter and one line an event.
#include <cstdio>

#include "tool/planner/pdf/pdf_pages.h"
#include "tool/planner/planner_colours.h"
#include "tool/planner/planner_labels.h"

namespace qv {
namespace {

constexpr double kMargin = 22, kTitle = 28, kHeader = 13;
constexpr double kStrip = 10;  // the day's number and letter, left in the cell
constexpr double kRule = 0.3, kTodayRule = 1.6;

const FontStyle kNumberFont{"DejaVu Sans", 6, true};
const FontStyle kLetterFont{"DejaVu Sans", 5};
const FontStyle kEventStyle{kEventFont, 5.5};

void draw_events(PdfCanvas& canvas, const PlannerDay& day, const Box& area) {
    const double line = canvas.line_height(kEventStyle);
    const int lines = static_cast<int>(area.height / line);
    const int count = static_cast<int>(day.events.size());
    // When they do not all fit, the last line says how many are left out.
    const int shown = count > lines ? lines - 1 : count;
    for (int i = 0; i < shown; ++i) {
        const PlannerEvent& e = day.events[static_cast<std::size_t>(i)];
        const double y = area.y + i * line;
        if (e.urgency) canvas.fill({area.x, y, area.width, line}, rgb_of(urgency_rgb(*e.urgency)));
        canvas.text_line(e.text, area.x + 0.5, y, area.width - 1, kEventStyle);
    }
    if (shown < count)
        canvas.text_line(more_label(static_cast<std::size_t>(count - shown)), area.x + 0.5,
                         area.y + shown * line, area.width - 1, kEventStyle);
}

void draw_day(PdfCanvas& canvas, const PlannerDay& day, const Box& cell) {
    if (const auto shade = day_shade(day)) canvas.fill(cell, *shade);
    canvas.text_line(std::to_string(day.date.day), cell.x + 0.5, cell.y + 1, kStrip - 1,
                     kNumberFont, Align::right);
    canvas.text_line(french_day_letter(day.weekday), cell.x + 0.5,
                     cell.y + 1 + canvas.line_height(kNumberFont), kStrip - 1, kLetterFont,
                     Align::right);
    draw_events(canvas, day,
                {cell.x + kStrip + 0.5, cell.y + 1, cell.width - kStrip - 1.5, cell.height - 2});
    canvas.frame(cell, kRule, rgb_of(kRuleColour));
}

}  // namespace

void draw_year_page(PdfCanvas& canvas, const Planner& planner) {
    const double width = kA4Long - 2 * kMargin;
    draw_title(canvas, planner, "Planning " + std::to_string(planner.period.first_year),
               {kMargin, kMargin, width, kTitle});
    const double column = width / 12;
    const double top = kMargin + kTitle + kHeader;
    const double row = (kA4Short - kMargin - top) / 31;
    std::optional<Box> today_cell;
    for (const PlannerMonth& month : planner.months) {
        const double x = kMargin + (month.month - 1) * column;
        const Box header{x, top - kHeader, column, kHeader};
        canvas.fill(header, rgb_of(kWeekendColour));
        canvas.frame(header, kRule, rgb_of(kRuleColour));
        canvas.text_line(french_month_name(month.month), x, header.y + 2, column,
                         {"DejaVu Sans", 7.5, true}, Align::centre);
        for (const PlannerDay& day : month.days) {
            const Box cell{x, top + (day.date.day - 1) * row, column, row};
            draw_day(canvas, day, cell);
            if (day.today) today_cell = cell;
        }
    }
    // Last, so that no neighbour's rule is drawn over it.
    if (today_cell) canvas.frame(*today_cell, kTodayRule, kBlack);
}

}  // namespace qv

// The year on one landscape page: a column a month, a row a day of the
// month, each cell with its day's number and letters and one line an event.
#include "tool/planner/pdf/pdf_pages.h"
#include "tool/planner/planner_colours.h"
#include "tool/planner/planner_labels.h"

namespace qv {
namespace {

constexpr double kMargin = 14, kTitle = 20, kHeader = 11, kKey = 11;
constexpr double kStrip = 12;  // the day's number and letters, left in the cell
constexpr double kRule = 0.3, kTodayRule = 1.6;

const FontStyle kNumberFont{"DejaVu Sans", 7, true};
const FontStyle kLetterFont{"DejaVu Sans", 6};
const FontStyle kEventStyle{kEventFont, 6.5};
const FontStyle kWeekFont{"DejaVu Sans", 5.5};

// Events a line each; when they do not all fit, the last line says how many
// are left out, and the cell's note holds the whole day. `reserved` is kept
// free at the right of the last line.
void draw_events(PdfCanvas& canvas, const PlannerDay& day, const Box& area, double reserved) {
    const double line = canvas.line_height(kEventStyle);
    const int lines = static_cast<int>(area.height / line);
    const int count = static_cast<int>(day.events.size());
    const int shown = count > lines ? lines - 1 : count;
    bool cut = shown < count;
    for (int i = 0; i < shown; ++i) {
        const PlannerEvent& e = day.events[static_cast<std::size_t>(i)];
        const double y = area.y + i * line;
        const double width = area.width - (i == lines - 1 ? reserved : 0);
        if (e.urgency) draw_state_band(canvas, *e.urgency, {area.x, y, width, line});
        cut |=
            canvas.text_line(e.text, area.x + kSignWidth, y, width - kSignWidth - 0.5, kEventStyle);
    }
    if (shown < count)
        canvas.text_line(more_label(static_cast<std::size_t>(count - shown)), area.x + kSignWidth,
                         area.y + shown * line, area.width - kSignWidth - reserved, kEventStyle);
    if (cut) canvas.note(area, day_note(day));
}

// Mondays carry their ISO week number in the cell's bottom right corner.
double draw_week_number(PdfCanvas& canvas, const PlannerDay& day, const Box& cell) {
    if (day.weekday != 0) return 0;
    const std::string label = week_label(day.date);
    const double width = canvas.text_width(label, kWeekFont) + 1;
    canvas.text_line(label, cell.x + cell.width - width - 0.5,
                     cell.y + cell.height - canvas.line_height(kWeekFont), width, kWeekFont,
                     Align::right, rgb_of(kWeekNumberColour));
    return width + 0.5;
}

void draw_day(PdfCanvas& canvas, const PlannerDay& day, const Box& cell) {
    draw_day_ground(canvas, day, cell, {cell.x, cell.y, kStrip, cell.height});
    canvas.begin_tag("P");
    canvas.text_line(std::to_string(day.date.day), cell.x + 0.5, cell.y + 0.5, kStrip - 1.5,
                     kNumberFont, Align::right);
    // The letters on one left edge and one baseline down the column.
    canvas.text_line(french_day_letters(day.weekday), cell.x + 1.2,
                     cell.y + 0.5 + canvas.line_height(kNumberFont), kStrip - 1.2, kLetterFont);
    const double reserved = draw_week_number(canvas, day, cell);
    draw_events(canvas, day,
                {cell.x + kStrip, cell.y + 0.5, cell.width - kStrip - 0.5, cell.height - 1},
                reserved);
    canvas.end_tag("P");
    canvas.frame(cell, kRule, rgb_of(kRuleColour));
}

}  // namespace

void draw_year_page(PdfCanvas& canvas, const Planner& planner) {
    const double width = kA4Long - 2 * kMargin;
    draw_title(canvas, planner, "Planning " + std::to_string(planner.period.first_year),
               {kMargin, kMargin, width, kTitle});
    const double column = width / 12;
    const double top = kMargin + kTitle + kHeader;
    const double row = (kA4Short - kMargin - kKey - top) / 31;
    std::optional<Box> today_cell;
    PageMarks marks;
    for (const PlannerMonth& month : planner.months) {
        const double x = kMargin + (month.month - 1) * column;
        const Box header{x, top - kHeader, column, kHeader};
        canvas.fill(header, rgb_of(kWeekendColour));
        canvas.frame(header, kRule, rgb_of(kRuleColour));
        canvas.begin_tag("H2");
        canvas.text_line(french_month_name(month.month), x, header.y + 1, column,
                         {"DejaVu Sans", 8, true}, Align::centre);
        canvas.end_tag("H2");
        for (const PlannerDay& day : month.days) {
            const Box cell{x, top + (day.date.day - 1) * row, column, row};
            draw_day(canvas, day, cell);
            marks.add(day);
            if (day.today) today_cell = cell;
        }
    }
    // Last, so that no neighbour's rule is drawn over it.
    if (today_cell) canvas.frame(*today_cell, kTodayRule, kBlack);
    draw_key(canvas, marks, {kMargin, top + 31 * row + 2.5, width, kKey}, kTodayRule);
}

}  // namespace qv

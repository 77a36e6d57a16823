// A month on one portrait page: its weeks from Monday with their ISO numbers,
// each day with every one of its events written out in full, and the months
// before and after in small in the cells the month leaves empty.
#include <array>
#include <vector>

#include "tool/planner/pdf/pdf_pages.h"
#include "tool/planner/planner_colours.h"
#include "tool/planner/planner_labels.h"

namespace qv {
namespace {

// From top to bottom: margin, title, header, grid, key, margin. kWeeks is the strip left of the
// grid for the week numbers.
constexpr double kMargin = 28, kTitle = 34, kHeader = 15, kKey = 14, kWeeks = 18;
constexpr double kPad = 2.5, kGap = 1.5;  // inside the cell, between two events
constexpr double kRule = 0.4, kTodayRule = 2;
// The events' type shrinks in a crowded cell, never under 6 points: past
// that, "+N" and the cell's note.
constexpr std::array kEventSizes{7.5, 7.0, 6.5, 6.0};

const FontStyle kNumberFont{"DejaVu Sans", 12, true};
const FontStyle kHolidayFont{kEventFont, 7, true};
const FontStyle kWeekFont{"DejaVu Sans", 7};
const FontStyle kSmallTitle{"DejaVu Sans", 7, true};
const FontStyle kSmallDays{"DejaVu Sans", 6};

// Rounds up the cells used, the empty ones before the 1st included: 30 days from a Sunday, weekday
// 6, give 42 / 7 = 6 weeks, and 28 days from a Monday 34 / 7 = 4. The month must have at least one
// day.
int week_count(const PlannerMonth& month) {
    return (month.days.front().weekday + static_cast<int>(month.days.size()) + 6) / 7;
}

// The heights of the events at that size, or nothing when they overflow.
std::optional<std::vector<double>> heights_at(PdfCanvas& canvas, const PlannerDay& day,
                                              const FontStyle& font, const Box& area) {
    std::vector<double> heights;
    double used = 0;
    for (const PlannerEvent& e : day.events) {
        heights.push_back(canvas.text_block(e.text, 0, 0, area.width - kSignWidth, font, true));
        used += heights.back() + kGap;
        // The gap after the last event does not count: two events of 8 points need 17.5, not 19. A
        // day without events gives an empty list, which still means that it fits.
        if (used - kGap > area.height) return std::nullopt;
    }
    return heights;
}

void draw_events(PdfCanvas& canvas, const PlannerDay& day, const Box& area) {
    FontStyle font{kEventFont, kEventSizes.back()};
    std::optional<std::vector<double>> heights;
    // Takes the first size at which the whole day fits. When none does, `heights` stays empty and
    // the font stays at the smallest size.
    for (const double size : kEventSizes) {
        font.size = size;
        if ((heights = heights_at(canvas, day, font, area))) break;
    }
    const double plus = canvas.line_height(font);
    const double text_width = area.width - kSignWidth;
    double y = area.y;
    std::size_t i = 0;
    for (; i < day.events.size(); ++i) {
        const PlannerEvent& e = day.events[i];
        const double h = canvas.text_block(e.text, 0, 0, text_width, font, true);
        // At the smallest size, what does not fit is counted, not drawn.
        const bool last = i + 1 == day.events.size();
        // An event other than the last must leave room for the "+N" line below it. In 30 points,
        // with five events of 8 and a "+N" of 8, the first two end at 8 and 17.5 and leave the 9.5
        // needed; the third would end at 27 and need 36.5, so "+3" is written at 19 instead.
        if (!heights && y + h + (last ? 0 : plus + kGap) > area.y + area.height) break;
        // The band goes first, since the text is written over it.
        if (e.urgency) draw_state_band(canvas, *e.urgency, {area.x, y, area.width, h});
        canvas.text_block(e.text, area.x + kSignWidth, y, text_width, font, false);
        y += h + kGap;
    }
    if (i < day.events.size()) {
        canvas.text_line(more_label(day.events.size() - i), area.x + kSignWidth, y, text_width,
                         font);
        // The note covers the events' area and gives the whole day, not just the events left out.
        canvas.note(area, day_note(day));
    }
}

void draw_day(PdfCanvas& canvas, const PlannerDay& day, const Box& cell) {
    const double number = canvas.line_height(kNumberFont);
    // Only the strip behind the number is hatched, so that the events below stay easy to read.
    draw_day_ground(canvas, day, cell, {cell.x, cell.y, cell.width, number + kPad});
    // One paragraph for number, holiday and events, so that a screen reader keeps the day
    // together.
    canvas.begin_tag("P");
    canvas.text_line(std::to_string(day.date.day), cell.x + kPad, cell.y + kPad,
                     cell.width - 2 * kPad, kNumberFont);
    double top = cell.y + kPad + number + 1;
    if (!day.holiday.empty()) {
        canvas.text_line(day.holiday, cell.x + kPad, top, cell.width - 2 * kPad, kHolidayFont);
        top += canvas.line_height(kHolidayFont) + 1;
    }
    // The events get what is left below the number and the holiday's name, so a holiday has less
    // room for them.
    draw_events(canvas, day,
                {cell.x + kPad, top, cell.width - 2 * kPad, cell.y + cell.height - kPad - top});
    canvas.end_tag("P");
}

// A month in small: its name, the letters of the days and its weeks.
void draw_small_month(PdfCanvas& canvas, int month, int year, const Box& cell) {
    const double column = (cell.width - 2 * kPad) / 7;
    const double x = cell.x + kPad;
    double y = cell.y + kPad;
    canvas.text_line(std::string(french_month_name(month)) + " " + std::to_string(year), x, y,
                     7 * column, kSmallTitle, Align::centre);
    y += canvas.line_height(kSmallTitle) + 1;
    const double line = canvas.line_height(kSmallDays);
    for (int d = 0; d < 7; ++d)
        canvas.text_line(french_day_letters(d), x + d * column, y, column, kSmallDays,
                         Align::centre);
    const std::int64_t first = civil_days({1, month, year});
    // Turns a week counted from Sunday into one counted from Monday: Sunday goes from 0 to 6,
    // Monday from 1 to 0.
    const int offset = (civil_weekday(first) + 6) % 7;
    for (int d = 1; d <= gregorian_month_length(month, year); ++d) {
        const int at = offset + d - 1;
        const int week = at / 7;
        // The 1 leaves a line for the days' letters. With an offset of 2, the 6th is at 7: second
        // week, first column.
        canvas.text_line(std::to_string(d), x + (at % 7) * column, y + (1 + week) * line, column,
                         kSmallDays, Align::right);
    }
}

struct MonthOfYear {
    int month, year;
};

MonthOfYear shifted(const PlannerMonth& m, int by) {
    // Counting months from year 0 carries over the year's end: January 2000 less one is 23999,
    // which gives month 12 of 1999.
    const int index = m.year * 12 + m.month - 1 + by;
    return {index % 12 + 1, index / 12};
}

// The previous month in the empty cell before the 1st, the next one in the
// first after the last day; when one side has no empty cell, both share the
// other's.
void draw_neighbours(PdfCanvas& canvas, const PlannerMonth& month, const Box& grid, double column,
                     double row) {
    const int first = month.days.front().weekday;
    const int after = first + static_cast<int>(month.days.size());
    const int cells = week_count(month) * 7;
    std::vector<int> slots;
    // Slots are cell numbers from the grid's top left, kept in order so that the previous month
    // comes before the next. 30 days from a Monday leave none before, so 30 and 31 are used; 30
    // days from a Saturday leave none after, so 3 goes in ahead of 4.
    if (first > 0) slots.push_back(first - 1);
    if (after < cells) slots.push_back(after);
    if (slots.size() < 2 && first > 1) slots.insert(slots.begin(), first - 2);
    if (slots.size() < 2 && after + 1 < cells) slots.push_back(after + 1);
    // 28 days from a Monday fill their four rows, and neither month is drawn.
    if (slots.size() < 2) return;
    const MonthOfYear shown[] = {shifted(month, -1), shifted(month, 1)};
    for (std::size_t i = 0; i < 2; ++i) {
        const int at = slots[i];
        const int week = at / 7;
        draw_small_month(canvas, shown[i].month, shown[i].year,
                         {grid.x + (at % 7) * column, grid.y + week * row, column, row});
    }
}

void draw_week_numbers(PdfCanvas& canvas, const PlannerMonth& month, const Box& grid, double row) {
    // The Monday of the first row, which may belong to the month before. Each row is numbered by
    // its Monday, as an ISO week runs from Monday to Sunday.
    const std::int64_t monday = civil_days(month.days.front().date) - month.days.front().weekday;
    for (int w = 0; w < week_count(month); ++w) {
        const CivilDate d = civil_from_days(monday + 7 * w);
        canvas.text_line(week_label(d), grid.x - kWeeks, grid.y + w * row + kPad, kWeeks - 2,
                         kWeekFont, Align::centre, rgb_of(kWeekNumberColour));
    }
}

}  // namespace

// Draws on a page already opened with begin_page. The days come after the empty grid, and the key
// after the days, since `marks` is filled as they are drawn.
void draw_month_page(PdfCanvas& canvas, const Planner& planner, const PlannerMonth& month) {
    const double width = kA4Short - 2 * kMargin - kWeeks;
    draw_title(canvas, planner,
               std::string(french_month_name(month.month)) + " " + std::to_string(month.year),
               {kMargin, kMargin, kA4Short - 2 * kMargin, kTitle});
    const double column = width / 7;
    const double top = kMargin + kTitle + kHeader;
    const int weeks = week_count(month);
    // The weeks share the height between the header and the key, so that a month of six weeks has
    // lower rows than one of four and fills the same page.
    const double row = (kA4Long - kMargin - kKey - top) / weeks;
    const Box grid{kMargin + kWeeks, top, width, row * weeks};
    for (int d = 0; d < 7; ++d) {
        const Box header{grid.x + d * column, top - kHeader, column, kHeader};
        canvas.fill(header, rgb_of(kWeekendColour));
        canvas.frame(header, kRule, rgb_of(kRuleColour));
        canvas.text_line(french_day_name(d), header.x, header.y + 3, column,
                         {"DejaVu Sans", 8, true}, Align::centre);
    }
    draw_week_numbers(canvas, month, grid, row);
    for (int w = 0; w < weeks; ++w) {
        // Frames the empty cells too, which the loop over the days does not reach.
        for (int d = 0; d < 7; ++d)
            canvas.frame({grid.x + d * column, top + w * row, column, row}, kRule,
                         rgb_of(kRuleColour));
    }
    draw_neighbours(canvas, month, grid, column, row);
    const int first = month.days.front().weekday;
    std::optional<Box> today_cell;
    PageMarks marks;
    for (const PlannerDay& day : month.days) {
        // Counts on the month's days starting with the 1st, whose weekday is the number of empty
        // cells before it.
        const int at = first + day.date.day - 1;
        const int week = at / 7;
        const Box cell{grid.x + (at % 7) * column, top + week * row, column, row};
        draw_day(canvas, day, cell);
        // Drawn again because the day's ground covers the inner half of the lines.
        canvas.frame(cell, kRule, rgb_of(kRuleColour));
        marks.add(day);
        if (day.today) today_cell = cell;
    }
    // Left until all days are drawn: half of its 2 points lies outside the cell, where the ground
    // of the next days would cover it.
    if (today_cell) canvas.frame(*today_cell, kTodayRule, kBlack);
    draw_key(canvas, marks, {kMargin, top + weeks * row + 3, kA4Short - 2 * kMargin, kKey},
             kTodayRule);
}

}  // namespace qv

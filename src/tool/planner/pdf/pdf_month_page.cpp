// A month on one A4 portrait page: its weeks from Monday, each day with
// every one of its events written out in full.
#include <array>
#include <vector>

#include "tool/planner/pdf/pdf_pages.h"
#include "tool/planner/planner_colours.h"
#include "tool/planner/planner_labels.h"

namespace qv {
namespace {

constexpr double kMargin = 28, kTitle = 32, kHeader = 15;
constexpr double kPad = 2.5, kGap = 1.5;  // inside the cell, between two events
constexpr double kRule = 0.4, kTodayRule = 2;
// The events' type shrinks in a crowded cell until they all fit.
constexpr std::array kEventSizes{7.5, 7.0, 6.5, 6.0, 5.5, 5.0, 4.5, 4.0};

const FontStyle kNumberFont{"DejaVu Sans", 9, true};

int week_count(const PlannerMonth& month) {
    return (month.days.front().weekday + static_cast<int>(month.days.size()) + 6) / 7;
}

// The heights of the events at that size, or nothing when they overflow.
std::optional<std::vector<double>> heights_at(PdfCanvas& canvas, const PlannerDay& day,
                                              const FontStyle& font, const Box& area) {
    std::vector<double> heights;
    double used = 0;
    for (const PlannerEvent& e : day.events) {
        heights.push_back(canvas.text_block(e.text, 0, 0, area.width - 2, font, true));
        used += heights.back() + kGap;
        if (used - kGap > area.height) return std::nullopt;
    }
    return heights;
}

void draw_events(PdfCanvas& canvas, const PlannerDay& day, const Box& area) {
    FontStyle font{kEventFont, kEventSizes.back()};
    std::optional<std::vector<double>> heights;
    for (const double size : kEventSizes) {
        font.size = size;
        if ((heights = heights_at(canvas, day, font, area))) break;
    }
    const double plus = canvas.line_height(font);
    double y = area.y;
    std::size_t i = 0;
    for (; i < day.events.size(); ++i) {
        const PlannerEvent& e = day.events[i];
        const double h = canvas.text_block(e.text, 0, 0, area.width - 2, font, true);
        // Even at the smallest size: what does not fit is counted, not drawn.
        const bool last = i + 1 == day.events.size();
        if (!heights && y + h + (last ? 0 : plus + kGap) > area.y + area.height) break;
        if (e.urgency) canvas.fill({area.x, y, area.width, h}, rgb_of(urgency_rgb(*e.urgency)));
        canvas.text_block(e.text, area.x + 1, y, area.width - 2, font, false);
        y += h + kGap;
    }
    if (i < day.events.size())
        canvas.text_line(more_label(day.events.size() - i), area.x + 1, y, area.width - 2, font);
}

void draw_day(PdfCanvas& canvas, const PlannerDay& day, const Box& cell) {
    if (const auto shade = day_shade(day)) canvas.fill(cell, *shade);
    canvas.text_line(std::to_string(day.date.day), cell.x + kPad, cell.y + kPad,
                     cell.width - 2 * kPad, kNumberFont);
    const double top = cell.y + kPad + canvas.line_height(kNumberFont) + 1;
    draw_events(canvas, day,
                {cell.x + kPad, top, cell.width - 2 * kPad, cell.y + cell.height - kPad - top});
}

}  // namespace

void draw_month_page(PdfCanvas& canvas, const Planner& planner, const PlannerMonth& month) {
    const double width = kA4Short - 2 * kMargin;
    draw_title(canvas, planner,
               std::string(french_month_name(month.month)) + " " + std::to_string(month.year),
               {kMargin, kMargin, width, kTitle});
    const double column = width / 7;
    const double top = kMargin + kTitle + kHeader;
    const int weeks = week_count(month);
    const double row = (kA4Long - kMargin - top) / weeks;
    for (int d = 0; d < 7; ++d) {
        const Box header{kMargin + d * column, top - kHeader, column, kHeader};
        canvas.fill(header, rgb_of(kWeekendColour));
        canvas.frame(header, kRule, rgb_of(kRuleColour));
        canvas.text_line(french_day_name(d), header.x, header.y + 3, column,
                         {"DejaVu Sans", 8, true}, Align::centre);
    }
    for (int w = 0; w < weeks; ++w) {
        for (int d = 0; d < 7; ++d) {
            canvas.frame({kMargin + d * column, top + w * row, column, row}, kRule,
                         rgb_of(kRuleColour));
        }
    }
    const int first = month.days.front().weekday;
    std::optional<Box> today_cell;
    for (const PlannerDay& day : month.days) {
        const int at = first + day.date.day - 1;
        const int week = at / 7;
        const Box cell{kMargin + (at % 7) * column, top + week * row, column, row};
        draw_day(canvas, day, cell);
        canvas.frame(cell, kRule, rgb_of(kRuleColour));
        if (day.today) today_cell = cell;
    }
    if (today_cell) canvas.frame(*today_cell, kTodayRule, kBlack);
}

}  // namespace qv

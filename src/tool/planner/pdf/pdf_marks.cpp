/*
 * Draws the marks of the planner's PDF pages: the ground of a day, the band under an event, the
 * title and the key, and writes the text of a day's note. The key's swatches go through the same
 * draw_day_ground and draw_state_band as the cells, so that a mark changed there changes in the
 * key too. Nothing is kept between calls: what a page used comes in as PageMarks, filled while its
 * days are drawn.
 */
#include "tool/events/date_text.h"
#include "tool/planner/pdf/pdf_pages.h"
#include "tool/planner/planner_colours.h"
#include "tool/planner/planner_labels.h"

namespace qv {
namespace {

constexpr double kFeastBar = 1.6;
const FontStyle kKeyFont{"DejaVu Sans", 7};

using Swatch = void (*)(PdfCanvas&, const Box&, double today_rule);

void weekend_swatch(PdfCanvas& canvas, const Box& box, double) {
    canvas.fill(box, rgb_of(kWeekendColour));
}

void holiday_swatch(PdfCanvas& canvas, const Box& box, double) {
    PlannerDay day;
    // Only tested for being empty; the word itself is not drawn.
    day.holiday = "férié";
    draw_day_ground(canvas, day, box, box);
}

void feast_swatch(PdfCanvas& canvas, const Box& box, double) {
    PlannerDay day;
    day.feast = true;
    draw_day_ground(canvas, day, box, box);
}

// The only swatch that uses the rule's width; the others take it so that one table can hold them
// all.
void today_swatch(PdfCanvas& canvas, const Box& box, double today_rule) {
    canvas.frame(box, today_rule, kBlack);
}

template <Urgency u>
void state_swatch(PdfCanvas& canvas, const Box& box, double) {
    draw_state_band(canvas, u, box);
}

}  // namespace

// Each byte becomes a share of 1: 0xFF8000 gives 1, 0.502 and 0. The top byte is ignored.
Rgb rgb_of(std::uint32_t colour) {
    return {((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
            (colour & 0xFF) / 255.0};
}

void draw_day_ground(PdfCanvas& canvas, const PlannerDay& day, const Box& cell,
                     const Box& hatched) {
    // A feast on a weekend takes the feast's colour alone. The hatching goes over the ground, and
    // the bar comes last so that no hatching crosses it.
    if (day.feast)
        canvas.fill(cell, rgb_of(kFeastColour));
    else if (day.weekend)
        canvas.fill(cell, rgb_of(kWeekendColour));
    if (!day.holiday.empty()) canvas.hatch(hatched, 2.4, 0.45, rgb_of(kHolidayHatchColour));
    if (day.feast) canvas.fill({cell.x, cell.y, cell.width, kFeastBar}, rgb_of(kFeastBarColour));
}

void draw_state_band(PdfCanvas& canvas, Urgency urgency, const Box& band) {
    canvas.fill(band, rgb_of(urgency_rgb(urgency)));
    // Signs stop 0.6 points short of kSignWidth, where the event's text begins.
    const double w = kSignWidth - 0.6;
    switch (urgency) {
        case Urgency::overdue:
            canvas.fill({band.x, band.y, w * 0.8, band.height}, kBlack);
            break;
        case Urgency::today:
            // Moved in by half the line's width, so that the frame stays within the band and does
            // not touch the next event's.
            canvas.frame({band.x + 0.3, band.y + 0.3, band.width - 0.6, band.height - 0.6}, 0.6,
                         kBlack);
            break;
        case Urgency::coming:
            canvas.fill_polygon({{band.x, band.y + band.height * 0.15},
                                 {band.x + w, band.y + band.height / 2},
                                 {band.x, band.y + band.height * 0.85}},
                                kBlack);
            break;
    }
}

void draw_title(PdfCanvas& canvas, const Planner& planner, const std::string& title,
                const Box& band) {
    const FontStyle big{"DejaVu Sans", band.height * 0.75, true};
    canvas.begin_tag("H1");
    canvas.text_line(title, band.x, band.y, band.width * 0.7, big);
    canvas.end_tag("H1");
    const FontStyle small{"DejaVu Sans", 7};
    // The date's line ends 2 points above the bottom of the title's. It is aligned right over the
    // whole band, of which the title may use only 70%.
    const double below = band.y + canvas.line_height(big) - canvas.line_height(small) - 2;
    canvas.text_line("établi le " + two_digit_date(planner.made), band.x, below, band.width, small,
                     Align::right);
}

void draw_key(PdfCanvas& canvas, const PageMarks& marks, const Box& band, double today_rule) {
    // In the order of Mark.
    static constexpr Swatch swatches[kMarkCount] = {weekend_swatch,
                                                    holiday_swatch,
                                                    feast_swatch,
                                                    today_swatch,
                                                    state_swatch<Urgency::overdue>,
                                                    state_swatch<Urgency::today>,
                                                    state_swatch<Urgency::coming>};
    const double line = canvas.line_height(kKeyFont);
    double x = band.x;
    for (std::size_t i = 0; i < kMarkCount; ++i) {
        if (!marks.used[i]) continue;
        const char* label = mark_name(static_cast<Mark>(i));
        swatches[i](canvas, {x, band.y + 0.5, 16, line - 1}, today_rule);
        // 16 points of swatch and 3 of space; the label is then followed by 10 before the next
        // mark. Marks the page does not use take no room.
        x += 19;
        canvas.text_line(label, x, band.y, -1, kKeyFont);
        x += canvas.text_width(label, kKeyFont) + 10;
    }
}

// Lists every event of the day, drawn or not, so that the note can be read without the cell.
std::string day_note(const PlannerDay& day) {
    std::string note = std::string(french_day_name(day.weekday)) + " " + two_digit_date(day.date);
    if (!day.holiday.empty()) note += " (" + day.holiday + ")";
    for (const PlannerEvent& e : day.events) note += "\n" + e.text;
    return note;
}

}  // namespace qv

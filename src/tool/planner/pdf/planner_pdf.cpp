#include "tool/planner/pdf/planner_pdf.h"

#include "tool/events/date_text.h"
#include "tool/planner/pdf/pdf_pages.h"
#include "tool/planner/planner_colours.h"
#include "tool/planner/planner_labels.h"

namespace qv {
namespace {

void draw_legend(PdfCanvas& canvas, double x, double y) {
    struct Key {
        Urgency urgency;
        const char* label;
    };
    static constexpr Key keys[] = {{Urgency::overdue, "en retard"},
                                   {Urgency::today, "aujourd'hui"},
                                   {Urgency::coming, "à venir"}};
    const FontStyle font{kEventFont, 7};
    for (const Key& k : keys) {
        canvas.fill({x, y, 50, canvas.line_height(font)}, rgb_of(urgency_rgb(k.urgency)));
        canvas.text_line(k.label, x, y, 50, font, Align::centre);
        x += 54;
    }
}

}  // namespace

Rgb rgb_of(std::uint32_t colour) {
    return {((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
            (colour & 0xFF) / 255.0};
}

std::optional<Rgb> day_shade(const PlannerDay& day) {
    if (day.feast) return rgb_of(kFeastColour);
    if (day.weekend) return rgb_of(kWeekendColour);
    return std::nullopt;
}

void draw_title(PdfCanvas& canvas, const Planner& planner, const std::string& title,
                const Box& band) {
    const FontStyle big{"DejaVu Sans", 16, true};
    canvas.text_line(title, band.x, band.y, band.width / 2, big);
    const FontStyle small{"DejaVu Sans", 7};
    const double below = band.y + canvas.line_height(big) - canvas.line_height(small) - 2;
    canvas.text_line("établi le " + two_digit_date(planner.made), band.x, below, band.width, small,
                     Align::right);
    if (any_urgency(planner)) draw_legend(canvas, band.x + band.width / 2 - 81, below);
}

std::string planner_pdf(const Planner& planner) {
    const PlannerPeriod& p = planner.period;
    PdfCanvas canvas(planner_title(p));
    if (p.whole_year) {
        canvas.begin_page(kA4Long, kA4Short);
        draw_year_page(canvas, planner);
        canvas.end_page();
    } else {
        for (const PlannerMonth& month : planner.months) {
            canvas.begin_page(kA4Short, kA4Long);
            draw_month_page(canvas, planner, month);
            canvas.end_page();
        }
    }
    return canvas.finish();
}

}  // namespace qv

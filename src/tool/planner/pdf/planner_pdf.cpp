/*
 * Draws the planning on a canvas, as one landscape page for a whole year or else a portrait page
 * for each month, and returns the finished bytes.
 */
#include "tool/planner/pdf/planner_pdf.h"

#include <cmath>
#include <cstdio>

#include "tool/planner/pdf/pdf_pages.h"
#include "tool/planner/planner_labels.h"

namespace qv {
namespace {

// Without a given time, midnight of the day the planning is made stands in, such as
// 2027-07-14T00:00:00, so the clock is not read here.
std::string creation_of(const Planner& planner, const PdfSettings& settings) {
    if (!settings.created.empty()) return settings.created;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT00:00:00", planner.made.year, planner.made.month,
                  planner.made.day);
    return buf;
}

}  // namespace

std::string planner_pdf(const Planner& planner, const PdfSettings& settings) {
    const PlannerPeriod& p = planner.period;
    PdfCanvas canvas(planner_title(p), creation_of(planner, settings));
    // A3 is A4 scaled by the square root of two: the same page, larger.
    const double scale = settings.paper == PaperSize::a3 ? std::sqrt(2.0) : 1.0;
    // Opened before the first page and closed after the last, so that one element holds all the
    // pages.
    canvas.begin_tag("Document");
    if (p.whole_year) {
        canvas.begin_page(kA4Long * scale, kA4Short * scale, scale);
        draw_year_page(canvas, planner);
        canvas.end_page();
    } else {
        for (const PlannerMonth& month : planner.months) {
            canvas.begin_page(kA4Short * scale, kA4Long * scale, scale);
            draw_month_page(canvas, planner, month);
            canvas.end_page();
        }
    }
    canvas.end_tag("Document");
    return canvas.finish();
}

}  // namespace qv

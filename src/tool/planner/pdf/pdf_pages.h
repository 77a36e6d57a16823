// What the year page and the month pages of the PDF share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tool/planner/pdf/pdf_canvas.h"
#include "tool/planner/planner_days.h"

namespace qv {

inline constexpr double kA4Short = 595.28, kA4Long = 841.89;  // points
inline constexpr const char* kEventFont = "DejaVu Sans Condensed";
inline constexpr Rgb kBlack{};

Rgb rgb_of(std::uint32_t colour);

// The shade of a day's cell: feasts first, then weekends.
std::optional<Rgb> day_shade(const PlannerDay& day);

// The title on the left, "établi le JJ/MM/AAAA" on the right, and between
// them the meaning of the colours when any event carries one.
void draw_title(PdfCanvas& canvas, const Planner& planner, const std::string& title,
                const Box& band);

void draw_year_page(PdfCanvas& canvas, const Planner& planner);
void draw_month_page(PdfCanvas& canvas, const Planner& planner, const PlannerMonth& month);

}  // namespace qv

// What the year page and the month pages of the PDF share: page sizes, the
// marks of days and events, which read without colour too, and their key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tool/planner/pdf/pdf_canvas.h"
#include "tool/planner/planner_days.h"
#include "tool/planner/planner_labels.h"

namespace qv {

inline constexpr double kA4Short = 595.28, kA4Long = 841.89;  // points
inline constexpr const char* kEventFont = "DejaVu Sans Condensed";
inline constexpr Rgb kBlack{};
// Left of an event's text: the sign of its state.
inline constexpr double kSignWidth = 2.6;

Rgb rgb_of(std::uint32_t colour);

// A day's cell: weekends shaded, a movable feast's day shaded blue with a
// bar along its top, a holiday hatched over `hatched` (part of the cell, so
// that the events stay clean).
void draw_day_ground(PdfCanvas& canvas, const PlannerDay& day, const Box& cell, const Box& hatched);
// An event's band in its state's colour with the state's sign: a bar
// (overdue), a frame (today's) or a pointer (coming).
void draw_state_band(PdfCanvas& canvas, Urgency urgency, const Box& band);

// The title on the left and "établi le JJ/MM/AAAA" on the right.
void draw_title(PdfCanvas& canvas, const Planner& planner, const std::string& title,
                const Box& band);
// One line naming each mark the page uses, drawn as on the page.
void draw_key(PdfCanvas& canvas, const PageMarks& marks, const Box& band, double today_rule);

// "Mercredi 14/07/2027" then every event of the day, a line each: what a
// crowded cell's note holds.
std::string day_note(const PlannerDay& day);

void draw_year_page(PdfCanvas& canvas, const Planner& planner);
void draw_month_page(PdfCanvas& canvas, const Planner& planner, const PlannerMonth& month);

}  // namespace qv

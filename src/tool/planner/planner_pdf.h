// The planning as a PDF: the year on one landscape page, or each month on a
// portrait page, A4 or A3.
#pragma once

#include <string>

#include "tool/planner/planner_days.h"

namespace qv {

struct PdfSettings {
    PaperSize paper = PaperSize::a4;
    std::string created;  // AAAA-MM-JJThh:mm:ss[Z]; empty: the day the planning is made
};

std::string planner_pdf(const Planner& planner, const PdfSettings& settings = {});

}  // namespace qv

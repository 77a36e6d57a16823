// The planning as a PDF: the year on one landscape page, or each month on a
// portrait page, A4 or A3.
#pragma once

#include <string>

#include "tool/planner/pdf_printer.h"

namespace qv {

std::string planner_pdf(const Planner& planner, const PdfSettings& settings = {});

}  // namespace qv

// The planning as one self-contained HTML page in French: no script, nothing
// fetched, and a print style that gives the PDF's pages from a browser.
#pragma once

#include <string>

#include "tool/planner/planner_days.h"

namespace qv {

// Each day a table cell whose data-date holds its date as AAAA-MM-JJ.
std::string planner_html(const Planner& planner, PaperSize paper = PaperSize::a4);

}  // namespace qv

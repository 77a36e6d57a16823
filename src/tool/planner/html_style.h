// The style sheet of the planning's HTML page: in print, the PDF's pages
// with the same marks; on screen, cells that grow to show every event.
#pragma once

#include <string>

#include "tool/planner/planner_period.h"

namespace qv {

std::string planner_style(bool year, PaperSize paper);

}  // namespace qv

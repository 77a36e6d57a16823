// The format of a file to export or import, as its name tells it.
#pragma once

#include <optional>
#include <string>

#include "tool/tool_options.h"

namespace qv {

// Whether `s` ends with `tail`, given in lower case, in any case.
bool ends_with_nocase(const std::string& s, const std::string& tail);

// ".ics" or ".ical": iCalendar; ".csv": CSV; in any case.
std::optional<FileFormat> format_by_name(const std::string& name);

// The planning's form: --format, else ".pdf" or ".html" (".htm") at the end of
// --sortie, else the grid of text.
PlannerFormat planner_format_of(const ToolOptions& o);

}  // namespace qv

// The format of a file to export or import, as its name tells it.
#pragma once

#include <optional>
#include <string>

#include "tool/verbs/tool_options.h"

namespace qv {

// ".ics" or ".ical": iCalendar; ".csv": CSV; in any case.
std::optional<FileFormat> format_by_name(const std::string& name);

}  // namespace qv

/*
 * Chooses a file's format from the end of its name, through one comparison that ignores the name's
 * case.
 */
#include "tool/file_format.h"

#include <cctype>

namespace qv {

bool ends_with_nocase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // Only s is lowered, so a capital in tail would never match. The cast keeps bytes above
        // 0x7F from reaching tolower as negative values, which it does not accept.
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    }
    return true;
}

std::optional<FileFormat> format_by_name(const std::string& name) {
    if (ends_with_nocase(name, ".ics") || ends_with_nocase(name, ".ical"))
        return FileFormat::icalendar;
    if (ends_with_nocase(name, ".csv")) return FileFormat::csv;
    return std::nullopt;
}

PlannerFormat planner_format_of(const ToolOptions& o) {
    if (o.planner_format) return *o.planner_format;
    if (ends_with_nocase(o.output, ".pdf")) return PlannerFormat::pdf;
    if (ends_with_nocase(o.output, ".html") || ends_with_nocase(o.output, ".htm"))
        return PlannerFormat::html;
    return PlannerFormat::text;
}

}  // namespace qv

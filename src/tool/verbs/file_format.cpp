/*
 * Recognises a calendar file's format by the end of its name, and gives no value for other names.
 */
#include "tool/verbs/file_format.h"

#include <cctype>

namespace qv {
namespace {

bool ends_with_nocase(const std::string& s, const std::string& tail) {
    // Keeps the subtraction below from wrapping on short names.
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // Only the name is lowered, so the tail must be given in lower case.
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    }
    return true;
}

}  // namespace

std::optional<FileFormat> format_by_name(const std::string& name) {
    if (ends_with_nocase(name, ".ics") || ends_with_nocase(name, ".ical"))
        return FileFormat::icalendar;
    if (ends_with_nocase(name, ".csv")) return FileFormat::csv;
    return std::nullopt;
}

}  // namespace qv

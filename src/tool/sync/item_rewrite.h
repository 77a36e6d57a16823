// A vdir file corrected in place: the diary's new date or text written into
// it, every other line kept byte for byte, so that what the diary cannot hold
// (a time, a place, alarms, attendees) stays on the server.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "dates/civil_date.h"

namespace qv {

struct ItemCorrection {
    // The new start day given the one the file holds; DTSTART and DTEND move
    // by the same days, keeping their time and zone. Empty: the dates stay.
    std::function<std::optional<CivilDate>(const CivilDate&)> new_start;
    std::optional<std::string> text;  // the diary's new text, UTF-8
    std::time_t stamp = 0;            // DTSTAMP and LAST-MODIFIED
};

// The file with the correction and its SEQUENCE raised; nothing when it
// cannot be done surely: not one VEVENT, dates to move in a series or in a
// form not understood, a new start refused.
std::optional<std::string> corrected_item(const std::string& content, const ItemCorrection& c);

}  // namespace qv

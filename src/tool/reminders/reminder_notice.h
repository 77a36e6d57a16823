// What one desktop notification says about one event of the critical window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tool/events/occurrences.h"

namespace qv {

struct ReminderNotice {
    std::uint64_t key = 0;  // the event on its date, in its diary: sent once a day
    std::string summary;    // the event's text
    std::string body;       // its date and what it is: "Jeudi 25/12/2026, dans 3 jours"
    bool critical = false;  // overdue and today's; coming ones are normal
};

// `diary` is the diary's full path, so that two diaries keep apart.
ReminderNotice reminder_notice(const Occurrence& event, const std::string& diary);

}  // namespace qv

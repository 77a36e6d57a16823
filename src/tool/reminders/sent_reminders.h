// The reminders already sent today, so that each event is shown once a day
// however often the timer runs: a small text file in the user's state folder.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "dates/civil_date.h"

namespace qv {

struct SentReminders {
    CivilDate day;
    std::set<std::uint64_t> keys;
};

// "quovarin-outil rappels 1", "jour" TAB AAAA-MM-JJ, then one key a line in
// 16 hexadecimal digits.
std::string format_sent_reminders(const SentReminders& sent);

// The keys sent on `today`; none when the file is of another day or not one
// this program wrote (sending again beats never sending).
std::set<std::uint64_t> parse_sent_reminders(const std::string& text, const CivilDate& today);

}  // namespace qv

/*
 * Turns the keys of one day's reminders into text and back. Writer and reader share the header and
 * the exact day line, so they must change together; the reader gives up the whole set at the first
 * line that doesn't fit.
 */
#include "tool/reminders/sent_reminders.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "tool/events/date_text.h"

namespace qv {
namespace {

constexpr const char* kHeader = "quovarin-outil rappels 1";

std::optional<std::uint64_t> hex_key(const std::string& line) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), v, 16);
    // from_chars stops at the first character that is no digit, so the end is checked too: "12"
    // fails on its length, fifteen digits and a blank on the end pointer.
    if (line.size() != 16 || ec != std::errc() || end != line.data() + line.size())
        return std::nullopt;
    return v;
}

}  // namespace

std::string format_sent_reminders(const SentReminders& sent) {
    std::string out = std::string(kHeader) + "\njour\t" + iso_date(sent.day) + "\n";
    for (const std::uint64_t k : sent.keys) {
        char hex[20];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(k));
        out += hex;
        out += '\n';
    }
    return out;
}

std::set<std::uint64_t> parse_sent_reminders(const std::string& text, const CivilDate& today) {
    std::istringstream in(text);
    std::string header, day;
    if (!std::getline(in, header) || header != kHeader || !std::getline(in, day) ||
        day != "jour\t" + iso_date(today))
        return {};
    std::set<std::uint64_t> keys;
    for (std::string line; std::getline(in, line);) {
        const auto k = hex_key(line);
        if (!k) return {};
        keys.insert(*k);
    }
    return keys;
}

}  // namespace qv

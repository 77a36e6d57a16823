/*
 * Trims and cuts text to an event's width; a code page 437 character is one byte, so none is
 * split.
 */
#include "tool/events/import_text.h"

#include "store/event_record.h"

namespace qv {

std::string fit_event_text(std::string_view cp437, bool& cut) {
    cut = false;
    const auto first = cp437.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    cp437.remove_prefix(first);
    // A non-blank byte exists, so this search succeeds.
    cp437.remove_suffix(cp437.size() - 1 - cp437.find_last_not_of(' '));
    cut = cp437.size() > kTextWidth;
    std::string out(cp437.substr(0, kTextWidth));
    // Cutting may leave blanks at the end.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace qv

// chercher: the events whose text holds every word, as grep finds lines.
#include "tool/events/text_match.h"
#include "tool/output/event_output.h"
#include "tool/output/tool_output.h"
#include "tool/tool_errors.h"
#include "tool/verbs/verbs.h"

namespace qv {

VerbWork search_events(const ToolOptions& o, ToolStreams&) {
    std::vector<std::string> words = search_words(o.operands);
    // The verb's entry counts operands, not words: search_words may still find none in them.
    if (words.empty()) throw UsageError{"chercher attend au moins un mot"};
    // The words move into the work, which runs after this function has returned; a reference to
    // them would dangle.
    return [&o, words = std::move(words)](VerbDiary& d, ToolStreams& io) {
        const std::vector<Occurrence> found = nearest_occurrences(
            d.table, d.settings, today_of(o),
            [&](const EventRecord& e) { return holds_all_words(e.text, words); });
        io.out << format_occurrences(found, o.output_format, colour_wanted(io));
        // Status 1 lets a script tell an empty search from a successful one.
        return found.empty() ? 1 : 0;
    };
}

}  // namespace qv

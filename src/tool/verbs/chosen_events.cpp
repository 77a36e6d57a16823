/*
 * Turns --jour and --texte into a choice, then finds the events that meet it and lists them. Slot
 * numbers pass from chosen_events to lines_of, so they hold only while the table is not reordered
 * in between.
 */
#include "tool/verbs/chosen_events.h"

#include "tool/events/diary_files.h"
#include "tool/events/occurrences.h"
#include "tool/events/text_match.h"
#include "tool/tool_errors.h"

namespace qv {

EventChoice event_choice(const ToolOptions& o, const std::string& verb) {
    // Without this refusal an empty choice would select the whole table.
    if (!o.event_date && !o.text_words)
        throw UsageError{verb + " attend --jour JJ/MM/AAAA, --texte MOTS ou les deux"};
    EventChoice choice{o.event_date, {}};
    if (o.text_words) {
        choice.words = search_words({*o.text_words});
        if (choice.words.empty()) throw UsageError{"--texte attend au moins un mot"};
    }
    return choice;
}

std::vector<int> chosen_events(const EventTable& table, const EventChoice& choice) {
    std::vector<int> chosen;
    // Slots count from 1, and event_count is itself the last one in use.
    for (int i = 1; i <= table.event_count; ++i) {
        if (choice.day && !falls_on(table[i], *choice.day)) continue;
        if (!holds_all_words(table[i].text, choice.words)) continue;
        chosen.push_back(i);
    }
    return chosen;
}

std::string lines_of(const EventTable& table, const std::vector<int>& slots,
                     const std::string& indent) {
    std::string out;
    for (const int n : slots) out += indent + event_line(table[n]) + "\n";
    return out;
}

}  // namespace qv

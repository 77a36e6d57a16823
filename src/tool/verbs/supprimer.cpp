// supprimer: the events chosen by their date and words, emptied and the
// table sorted again, as a deletion in the list screen.
#include <vector>

#include "store/sort.h"
#include "tool/events/diary_files.h"
#include "tool/events/occurrences.h"
#include "tool/events/text_match.h"
#include "tool/tool_errors.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

const std::string kNothingDeleted = "rien n'a été supprimé";

std::string lines_of(const EventTable& table, const std::vector<int>& slots,
                     const std::string& indent) {
    std::string out;
    for (const int n : slots) out += indent + event_line(table[n]) + "\n";
    return out;
}

// The slots of the events chosen by the options.
std::vector<int> chosen_slots(const ToolOptions& o, const std::vector<std::string>& words,
                              const EventTable& table) {
    std::vector<int> chosen;
    for (int i = 1; i <= table.event_count; ++i) {
        if (o.event_date && !falls_on(table[i], *o.event_date)) continue;
        if (!holds_all_words(table[i].text, words)) continue;
        chosen.push_back(i);
    }
    return chosen;
}

int delete_chosen(const ToolOptions& o, const std::vector<std::string>& words, VerbDiary& d,
                  ToolStreams& io) {
    EventTable& table = d.table;
    const std::vector<int> chosen = chosen_slots(o, words, table);
    const std::string count = std::to_string(chosen.size());
    if (chosen.empty()) throw Failure{"aucun événement ne correspond ; " + kNothingDeleted};
    if (chosen.size() > 1 && !o.all) {
        // The candidates under the message, so that the user can tell them apart.
        io.err << "quovarin-outil : " << count
               << " événements correspondent ; précisez --jour ou --texte, ou ajoutez --tous "
                  "pour les supprimer tous ; "
               << kNothingDeleted << " :\n"
               << lines_of(table, chosen, "  ");
        return 1;
    }
    if (o.dry_run) {
        io.out << "Essai : " + count + " événement(s) seraient supprimés ; rien n'est modifié.\n" +
                      lines_of(table, chosen, "");
        return 0;
    }
    const std::string deleted = lines_of(table, chosen, "");
    // Emptied in place; the sort moves them behind the last event and renumbers.
    for (const int n : chosen) empty_record(table[n], 0);
    table.event_count = static_cast<std::int16_t>(table.event_count - chosen.size());
    sort_by_day_number(table);
    d.changed = true;
    io.out << count + " événement(s) supprimé(s) :\n" + deleted;
    return 0;
}

}  // namespace

VerbWork delete_events(const ToolOptions& o, ToolStreams&) {
    if (!o.event_date && !o.text_words)
        throw UsageError{"supprimer attend --jour JJ/MM/AAAA, --texte MOTS ou les deux"};
    std::vector<std::string> words;
    if (o.text_words) {
        words = search_words({*o.text_words});
        if (words.empty()) throw UsageError{"--texte attend au moins un mot"};
    }
    return [&o, words = std::move(words)](VerbDiary& d, ToolStreams& io) {
        return delete_chosen(o, words, d, io);
    };
}

}  // namespace qv

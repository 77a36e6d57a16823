// supprimer: the events chosen by their date and words, emptied and the
// table sorted again, as a deletion in the list screen.
#include <vector>

#include "store/sort.h"
#include "tool/events/diary_files.h"
#include "tool/tool_errors.h"
#include "tool/verbs/chosen_events.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

const std::string kNothingDeleted = "rien n'a été supprimé";

int delete_chosen(const ToolOptions& o, const EventChoice& choice, VerbDiary& d, ToolStreams& io) {
    EventTable& table = d.table;
    const std::vector<int> chosen = chosen_events(table, choice);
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
    EventChoice choice = event_choice(o, "supprimer");
    return [&o, choice = std::move(choice)](VerbDiary& d, ToolStreams& io) {
        return delete_chosen(o, choice, d, io);
    };
}

}  // namespace qv

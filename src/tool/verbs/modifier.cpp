// modifier: one event's day or text corrected, as a deletion and a new event
// would, but said to the syncs so that each rewrites the event's file in
// place instead of replacing it by a bare one.
#include <string>
#include <vector>

#include "dates/day_number.h"
#include "dates/event_kind.h"
#include "dates/feasts.h"
#include "store/sort.h"
#include "tool/events/diary_files.h"
#include "tool/sync/state_file.h"
#include "tool/tool_errors.h"
#include "tool/tool_notes.h"
#include "tool/verbs/chosen_events.h"
#include "tool/verbs/typed_text.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

const std::string kNothingChanged = "rien n'a été modifié";

// The event as corrected, by the rules of a new event; a UsageError for what
// the entry dialogue would not take.
EventRecord corrected(EventRecord rec, const ToolOptions& o, const CivilDate& today,
                      std::ostream& err) {
    if (o.new_text) {
        rec.text = typed_event_text(*o.new_text, err);
        if (rec.text.empty()) throw UsageError{"--texte-nouveau attend un texte"};
        if (set_named_feast(rec, today.year)) return rec;
    }
    if (is_feast(rec.text)) {
        if (o.new_date)
            note(err, "une fête mobile prend sa date de l'année : la date donnée est ignorée");
        refresh_feast(rec, today.year);
        return rec;
    }
    if (o.new_date) {
        rec.day = static_cast<std::int16_t>(o.new_date->day);
        rec.month = static_cast<std::int16_t>(o.new_date->month);
        rec.year = static_cast<std::int16_t>(o.new_date->year);
    }
    if (is_permanent(rec.text)) {
        renew_permanent(rec, today.year);
        return rec;
    }
    if (!year_in_range(rec.year)) throw UsageError{"un événement daté attend --jour-nouveau"};
    stamp_date(rec);
    return rec;
}

void tell_the_syncs(const std::string& folder, const EventRecord& was, const EventRecord& now,
                    std::ostream& err) {
    // A feast's file follows its years by itself: it has no correction to take.
    if (kind_of(was) == EventKind::feast || kind_of(now) == EventKind::feast) return;
    for (const std::string& f : record_correction_in_states(folder, key_of(was), key_of(now)))
        note(err, "état de synchronisation " + f +
                      " ; sa prochaine synchronisation reconnaîtra la correction d'elle-même");
}

int change_chosen(const ToolOptions& o, const EventChoice& choice, VerbDiary& d, ToolStreams& io) {
    EventTable& table = d.table;
    const std::vector<int> chosen = chosen_events(table, choice);
    if (chosen.empty()) throw Failure{"aucun événement ne correspond ; " + kNothingChanged};
    if (chosen.size() > 1) {
        io.err << "quovarin-outil : " << chosen.size()
               << " événements correspondent ; précisez --jour ou --texte ; " << kNothingChanged
               << " :\n"
               << lines_of(table, chosen, "  ");
        return 1;
    }
    const EventRecord was = table[chosen[0]];
    const EventRecord now = corrected(was, o, today_of(o), io.err);
    const std::string change = event_line(was) + "\n  devient : " + event_line(now);
    if (key_of(now) == key_of(was) && now.text == was.text) {
        io.out << "Déjà ainsi : " << event_line(was) << " ; " << kNothingChanged << ".\n";
        return 0;
    }
    if (o.dry_run) {
        io.out << "Essai : serait modifié : " + change + "\nrien n'est modifié.\n";
        return 0;
    }
    table[chosen[0]] = now;
    table[chosen[0]].slot = was.slot;
    sort_by_day_number(table);
    // Saved first: the syncs are told only of a correction the diary holds.
    d.save(kNothingChanged);
    tell_the_syncs(d.folder, was, now, io.err);
    io.out << "Modifié : " + change + "\n";
    return 0;
}

}  // namespace

VerbWork change_event(const ToolOptions& o, ToolStreams&) {
    EventChoice choice = event_choice(o, "modifier");
    if (!o.new_date && !o.new_text)
        throw UsageError{"modifier attend --jour-nouveau JOUR, --texte-nouveau TEXTE ou les deux"};
    return [&o, choice = std::move(choice)](VerbDiary& d, ToolStreams& io) {
        return change_chosen(o, choice, d, io);
    };
}

}  // namespace qv

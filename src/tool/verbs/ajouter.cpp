// ajouter: one new event, by the rules of the entry dialogue.
#include <ostream>
#include <string>
#include <vector>

#include "dates/day_number.h"
#include "dates/feasts.h"
#include "text/closest_text.h"
#include "text/cp437.h"
#include "tool/events/date_text.h"
#include "tool/events/date_words.h"
#include "tool/events/diary_files.h"
#include "tool/events/import_plan.h"
#include "tool/events/import_text.h"
#include "tool/tool_notes.h"
#include "tool/verbs/typed_text.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

const std::string kNothingAdded = "rien n'a été ajouté";

// Puts back one blank between the words the shell has split; an empty range gives an empty text,
// which new_record refuses.
std::string joined(std::vector<std::string>::const_iterator first,
                   std::vector<std::string>::const_iterator last) {
    std::string out;
    for (auto it = first; it != last; ++it) {
        if (it != first) out += ' ';
        out += *it;
    }
    return out;
}

// The record to add, or a UsageError for what the entry dialogue would not take.
EventRecord new_record(const ToolOptions& o, const CivilDate& today, std::ostream& err) {
    const auto& ops = o.operands;
    // Reading ops[0] is sound because the verb's entry asks for at least one operand.
    const bool dated = looks_like_day(ops[0]);
    EventRecord rec;
    // The text is made before the date is read, since whether it is permanent decides how a JJ/MM
    // is understood. From "14/07/2027 Fête du village" the day is left out and "Fête du village"
    // remains.
    rec.text = typed_event_text(joined(ops.begin() + (dated ? 1 : 0), ops.end()), err);
    std::optional<CivilDate> date;
    if (dated) {
        // An anniversary's JJ/MM is its day in every year, not the next date.
        date = is_permanent(rec.text) && is_day_and_month(ops[0]) ? parse_date(ops[0] + "/2000")
                                                                  : typed_day(ops[0], today);
        if (!date) throw UsageError{"date " + quoted(ops[0]) + " impossible (" + kDayForms + ")"};
    }
    if (rec.text.empty()) throw UsageError{"ajouter attend un texte après la date"};

    // Feasts are tried before a missing date is refused, because they need none.
    if (set_named_feast(rec, today.year)) {
        if (date)
            note(err, "une fête mobile prend sa date de l'année : la date donnée est ignorée");
        return rec;
    }
    if (!date)
        throw UsageError{
            "ajouter attend d'abord la date : JJ/MM/AAAA TEXTE (JJ/MM pour un "
            "anniversaire, texte commençant par « * »)"};
    rec.day = static_cast<std::int16_t>(date->day);
    rec.month = static_cast<std::int16_t>(date->month);
    if (is_permanent(rec.text)) {
        renew_permanent(rec, today.year);
        // 29/02 exists every fourth year; past the longest month the day runs on.
        if (rec.day > month_length(rec.month, 2000)) {
            // 29/02 passes without a note, as February 2000 has 29 days. 31/04 is told as 01/05.
            // For 30/02 the common year 2001 gives 02/03, where a leap year would give 01/03.
            const CivilDate runs_to = actual_date(rec.day, rec.month, 2001);
            note(err, two_digit_date(*date).substr(0, 5) +
                          " n'existe pas : l'anniversaire tombe le " +
                          two_digit_date(runs_to).substr(0, 5) + ", comme dans quovarin");
        }
        // Anniversaries leave here, so the check of the year below concerns dated events only.
        return rec;
    }
    if (!year_in_range(date->year))
        throw UsageError{"date " + quoted(ops[0]) + " hors de 1900 à 2099"};
    rec.year = static_cast<std::int16_t>(date->year);
    stamp_date(rec);
    // Stored as typed, like the entry dialogue does; it sorts as the day it runs on to.
    if (rec.day > month_length(rec.month, rec.year))
        note(err, two_digit_date(*date) + " n'existe pas : l'événement tombe le " +
                      two_digit_date(actual_date(rec.day, rec.month, rec.year)) +
                      ", comme dans quovarin");
    return rec;
}

}  // namespace

VerbWork add_event(const ToolOptions& o, ToolStreams& io) {
    // The record is built while the work is being prepared, so bad usage is refused before the
    // diary is locked. The options are held by reference and must outlive the work, as they do in
    // run_verb.
    return [&o, rec = new_record(o, today_of(o), io.err)](VerbDiary& d, ToolStreams& out) {
        // The full table is tested before the trial run, so that --essai meets the same refusal as
        // a real addition.
        if (d.table.event_count >= MAX_EVENTS)
            throw Failure{"table complète : " + std::to_string(MAX_EVENTS) +
                          " événements ; supprimez-en un (« quovarin-outil supprimer », ou F3 "
                          "dans quovarin) ; " +
                          kNothingAdded};
        if (o.dry_run) {
            out.out << "Essai : serait ajouté : " + event_line(rec) + " ; rien n'est modifié.\n";
            return 0;
        }
        add_to_table(d.table, {rec});
        // This flag is what makes run_writer save; without it the new event would be lost when the
        // run ends.
        d.changed = true;
        out.out << "Ajouté : " + event_line(rec) + "\n";
        return 0;
    };
}

}  // namespace qv

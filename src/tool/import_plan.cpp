/*
 * Turns incoming events into diary records and plans an import without changing the table.
 * plan_import converts each event through record_for_import, compares the record with the table
 * and with those already planned, and stops at the first error. add_to_table is the separate step
 * that stores the planned records.
 */
#include "tool/import_plan.h"

#include "dates/feasts.h"
#include "dates/year_refresh.h"
#include "store/sort.h"
#include "tool/import_text.h"

namespace qv {
namespace {

// A permanent event comes back every year and a feast takes its own date:
// only what stays from year to year tells two of them apart.
bool same_event(const EventRecord& a, const EventRecord& b) {
    if (a.text != b.text) return false;
    if (is_feast(a.text)) return true;
    if (is_permanent(a.text)) return a.day == b.day && a.month == b.month;
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

std::string event_text(const IncomingEvent& e) {
    std::string text = fit_event_text(to_cp437_closest(e.text));
    if (text.empty() || is_feast(text)) return text;
    // Fitted again because the mark adds two characters to a text already fitted.
    if (e.yearly && !is_permanent(text)) return fit_event_text("* " + text);
    if (!e.yearly) {
        // An event that does not come back loses leading stars and blanks: "* Foire" becomes
        // "Foire", and a text of stars alone becomes empty.
        const auto kept = text.find_first_not_of("* ");
        return kept == std::string::npos ? std::string() : text.substr(kept);
    }
    return text;
}

}  // namespace

// One of record, note and error is set on each return; plan_import counts on this when it reads
// the note.
IncomingRecord record_for_import(const IncomingEvent& e, const CivilDate& today) {
    const std::string text = event_text(e);
    if (text.empty()) return {std::nullopt, e.where + " : sans texte, laissé de côté", {}};
    const bool follows_year = is_permanent(text);
    const CivilDate& d = e.date;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) {
        return {std::nullopt,
                {},
                e.where + " : date " + std::to_string(d.day) + "/" + std::to_string(d.month) + "/" +
                    std::to_string(d.year) + " impossible"};
    }
    // A permanent event is given today's year below, so its own year is not checked.
    if (!follows_year && !year_in_range(d.year))
        return {
            std::nullopt, {}, e.where + " : date " + two_digit_date(d) + " hors de 1900 à 2099"};
    EventRecord rec;
    // A placeholder until add_to_table assigns the real slot.
    rec.slot = 0;
    rec.day = static_cast<std::int16_t>(d.day);
    rec.month = static_cast<std::int16_t>(d.month);
    rec.year = static_cast<std::int16_t>(follows_year ? today.year : d.year);
    rec.text = text;
    stamp_date(rec);
    refresh_for_year(rec, today.year);
    return {std::move(rec), {}, {}};
}

ImportPlan plan_import(const EventTable& table, const std::vector<IncomingEvent>& events,
                       const CivilDate& today) {
    ImportPlan plan;
    for (const IncomingEvent& e : events) {
        IncomingRecord r = record_for_import(e, today);
        if (r.error) {
            plan.error = std::move(r.error);
            return plan;
        }
        if (!r.record) {
            plan.notes.push_back(std::move(*r.note));
            continue;
        }
        bool known = false;
        for (int i = 1; i <= table.event_count && !known; ++i)
            known = same_event(table[i], *r.record);
        // Catches an event that appears twice in the same import.
        for (const EventRecord& other : plan.added) known = known || same_event(other, *r.record);
        if (known) {
            ++plan.duplicates;
        } else {
            plan.added.push_back(std::move(*r.record));
        }
    }
    return plan;
}

void add_to_table(EventTable& table, const std::vector<EventRecord>& added) {
    for (const EventRecord& rec : added) {
        // Slots start at 1, so the raised count is itself the new slot.
        const int slot = ++table.event_count;
        table[slot] = rec;
        table[slot].slot = static_cast<std::int16_t>(slot);
    }
    // Once, after the last record, since sorting may move the slots just filled.
    sort_and_index(table);
}

}  // namespace qv

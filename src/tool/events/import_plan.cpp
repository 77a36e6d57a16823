#include "tool/events/import_plan.h"

#include <unordered_set>

#include "dates/event_kind.h"
#include "dates/feasts.h"
#include "dates/year_refresh.h"
#include "store/sort.h"
#include "text/closest_text.h"
#include "text/cp437.h"
#include "tool/events/date_text.h"
#include "tool/events/export_events.h"
#include "tool/events/import_text.h"

namespace qv {
namespace {

// What an event means, whatever its raw fields: a feast by its text, an
// anniversary by the day and month it comes back on and its text, any other
// event by the day it falls on and its text.
std::string meaning(const EventRecord& e) {
    const EventKind kind = kind_of(e);
    if (kind == EventKind::feast) return "F|" + e.text;
    if (kind == EventKind::anniversary) {
        const Anniversary a = anniversary_of(e.day, e.month);
        return "A|" + std::to_string(a.day) + "/" + std::to_string(a.month) + "|" +
               anniversary_text(e.text);
    }
    // The real day, so that 29/2/1900, which the export writes as 1/3/1900, is that day.
    const CivilDate d = actual_date(e.day, e.month, e.year);
    return "D|" + iso_date(d) + "|" + e.text;
}

struct Text {
    std::string cp437;
    bool replaced = false, cut = false;
};

Text event_text(const IncomingEvent& e) {
    Text t;
    const std::string converted = to_cp437_closest(e.text, t.replaced);
    std::string text = fit_event_text(converted, t.cut);
    if (const auto feast = feast_named(text)) text = *feast;
    const bool yearly = e.kind == EventKind::anniversary;
    const bool as_is = text.empty() || is_feast(text) || (yearly && is_permanent(text));
    if (!as_is && yearly) {
        bool cut_again = false;
        text = fit_event_text("* " + text, cut_again);
        t.cut = t.cut || cut_again;
    } else if (!as_is) {
        // A dated event must not turn into a permanent one.
        const auto kept = text.find_first_not_of("* ");
        text = kept == std::string::npos ? std::string() : text.substr(kept);
    }
    t.cp437 = std::move(text);
    return t;
}

// A feast as other calendars show it, without the diary's "*", on that
// year's date: the feast again, when a program dropped the diary's own text.
void feast_by_its_name(EventRecord& rec) {
    for (void (*set)(EventRecord&, int) : {set_easter, set_ascension, set_pentecost}) {
        EventRecord feast;
        set(feast, rec.year);
        if (rec.text == calendar_summary(feast.text) && rec.day == feast.day &&
            rec.month == feast.month) {
            feast.slot = rec.slot;
            rec = feast;
            return;
        }
    }
}

std::string change_note(const IncomingEvent& e, const Text& t) {
    std::string what;
    if (t.cut) what = "texte coupé à " + std::to_string(kTextWidth) + " caractères";
    if (t.replaced) what += std::string(what.empty() ? "" : ", ") + "caractères remplacés";
    return e.where + " : " + what + " : « " + to_utf8(t.cp437) + " »";
}

}  // namespace

IncomingRecord record_for_import(const IncomingEvent& e, const CivilDate& today) {
    const Text text = event_text(e);
    if (text.cp437.empty()) return {std::nullopt, {}, e.where + " : sans texte"};
    const bool follows_year = is_permanent(text.cp437);
    const CivilDate& d = e.date;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) {
        return {std::nullopt,
                {},
                e.where + " : date " + std::to_string(d.day) + "/" + std::to_string(d.month) + "/" +
                    std::to_string(d.year) + " impossible"};
    }
    if (!follows_year && !year_in_range(d.year))
        return {
            std::nullopt, {}, e.where + " : date " + two_digit_date(d) + " hors de 1900 à 2099"};
    EventRecord rec;
    rec.slot = 0;
    rec.day = static_cast<std::int16_t>(d.day);
    rec.month = static_cast<std::int16_t>(d.month);
    rec.year = static_cast<std::int16_t>(follows_year ? today.year : d.year);
    rec.text = text.cp437;
    if (e.kind != EventKind::anniversary) feast_by_its_name(rec);
    stamp_date(rec);
    refresh_for_year(rec, today.year);
    IncomingRecord r{std::move(rec), {}, {}};
    if (text.cut || text.replaced) r.note = change_note(e, text);
    return r;
}

namespace {

bool recognised_in(const std::unordered_set<std::string>& known, const IncomingEvent& e,
                   const EventRecord& rec) {
    if (known.count(meaning(rec))) return true;
    // The same instant read in another zone: the day it fell on there.
    for (const CivilDate& d : e.also_on) {
        EventRecord other = rec;
        other.day = static_cast<std::int16_t>(d.day);
        other.month = static_cast<std::int16_t>(d.month);
        other.year = static_cast<std::int16_t>(d.year);
        if (!is_permanent(other.text) && known.count(meaning(other))) return true;
    }
    return false;
}

}  // namespace

ImportPlan plan_import(const EventTable& table, const std::vector<IncomingEvent>& events,
                       const CivilDate& today) {
    ImportPlan plan;
    const int room = MAX_EVENTS - table.event_count;
    std::unordered_set<std::string> in_table, known;
    in_table.reserve(static_cast<std::size_t>(table.event_count));
    for (int i = 1; i <= table.event_count; ++i) {
        EventRecord rec = table[i];
        refresh_for_year(rec, today.year);
        in_table.insert(meaning(rec));
    }
    for (const IncomingEvent& e : events) {
        IncomingRecord r = record_for_import(e, today);
        if (!r.record) {
            // One event the diary cannot hold does not keep the others out.
            plan.notes.push_back(std::move(*r.left_out) + ", laissé de côté");
            continue;
        }
        if (recognised_in(in_table, e, *r.record) || !known.insert(meaning(*r.record)).second) {
            ++plan.duplicates;
            continue;
        }
        if (static_cast<int>(plan.added.size()) == room) {
            plan.error = "plus de " + std::to_string(room) +
                         " événements nouveaux, mais la table n'a de place que pour " +
                         std::to_string(room) + " (1000 au plus)";
            return plan;
        }
        if (r.note) plan.notes.push_back(std::move(*r.note));
        plan.added.push_back(std::move(*r.record));
    }
    return plan;
}

void add_to_table(EventTable& table, const std::vector<EventRecord>& added) {
    for (const EventRecord& rec : added) {
        const int slot = ++table.event_count;
        table[slot] = rec;
        table[slot].slot = static_cast<std::int16_t>(slot);
    }
    sort_by_day_number(table);
}

}  // namespace qv

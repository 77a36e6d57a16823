#include "tool/sync/sync_plan.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "dates/day_number.h"
#include "dates/feasts.h"
#include "store/sort.h"
#include "text/cp437.h"
#include "tool/calendar_files/file_limit.h"
#include "tool/calendar_files/icalendar_events.h"
#include "tool/calendar_files/icalendar_export.h"
#include "tool/events/date_text.h"
#include "tool/events/export_events.h"
#include "tool/events/import_plan.h"
#include "tool/events/text_encoding.h"
#include "tool/sync/correction_match.h"
#include "tool/sync/item_rewrite.h"

namespace qv {
namespace {

std::string describe(const EventKey& k) {
    std::string text = to_utf8(k.text);
    if (k.kind == EventKind::feast) return text;
    if (k.kind == EventKind::anniversary)
        return two_digit_date({k.day, k.month, 0}).substr(0, 5) + " " + text;
    return two_digit_date({k.day, k.month, k.year}) + " " + text;
}

// The one event an item holds, as the import would take it.
struct ItemEvent {
    std::optional<EventRecord> record;
    std::string why_not;
    std::vector<std::string> notes;
    bool cancelled = false;    // the file says the event is off
    bool approximate = false;  // the diary holds only one date of it
    std::vector<CivilDate> also_on;
    CivilDate date;  // as the file gives it, before a feast or anniversary takes this year
};

// A feast's file moved off the feast's date of its year (a phone's change):
// a dated event on the day given, as any change from the vdir wins.
void moved_feast(ItemEvent& ev) {
    EventRecord& rec = *ev.record;
    if (!is_feast(rec.text) || !year_in_range(ev.date.year)) return;
    EventRecord feast = rec;
    refresh_feast(feast, ev.date.year);
    if (feast.day == ev.date.day && feast.month == ev.date.month) return;
    rec.text = std::string(calendar_summary(rec.text));
    rec.day = static_cast<std::int16_t>(ev.date.day);
    rec.month = static_cast<std::int16_t>(ev.date.month);
    rec.year = static_cast<std::int16_t>(ev.date.year);
    stamp_date(rec);
    ev.notes.push_back("« " + to_utf8(feast.text) + " » déplacé au " + two_digit_date(ev.date) +
                       " : repris comme un événement daté");
}

ItemEvent event_of_item(const VdirItem& item, const CivilDate& today) {
    ItemEvent out;
    if (!item.regular) {
        out.why_not = "pas un fichier ordinaire";
        return out;
    }
    if (item.content.size() > kMaxCalendarFileBytes) {
        out.why_not = "fichier de plus de 16 Mio (16 777 216 octets)";
        return out;
    }
    const DecodedText text = to_utf8_text(item.content);
    const IncomingEvents in = events_from_icalendar(text.utf8, today);
    if (in.error) {
        out.why_not = *in.error;
        return out;
    }
    if (in.events.size() > 1) {
        out.why_not = "plusieurs événements dans un seul fichier";
        return out;
    }
    if (in.events.empty()) {
        out.cancelled = !in.cancelled.empty();
        out.why_not = in.notes.empty() ? "aucun événement à reprendre (tâche, note ou journal)"
                                       : in.notes.front();
        return out;
    }
    if (text.encoding == SourceEncoding::windows1252)
        out.notes.emplace_back("pas en UTF-8 : lu en Windows-1252");
    out.notes.insert(out.notes.end(), in.notes.begin(), in.notes.end());
    const IncomingEvent& e = in.events.front();
    IncomingRecord r = record_for_import(e, today);
    if (!r.record) {
        out.why_not = std::move(*r.left_out);
        return out;
    }
    if (r.note) out.notes.push_back(std::move(*r.note));
    out.record = std::move(r.record);
    out.approximate = e.approximate;
    out.also_on = e.also_on;
    out.date = e.date;
    moved_feast(out);
    return out;
}

// Said once: a reason that already says the file is left aside is not
// followed by the same words again.
std::string left_aside(const std::string& why) {
    return why.ends_with("laissé de côté") ? why : why + " ; laissé de côté";
}

// The file's own days moved by as many days as the diary's event moved: a
// permanent event keeps the year its file starts in.
std::function<std::optional<CivilDate>(const CivilDate&)> start_move(const EventKey& was,
                                                                     const EventKey& now) {
    if (now.kind == EventKind::anniversary) {
        return [now](const CivilDate& file) -> std::optional<CivilDate> {
            const CivilDate d{now.day, now.month, file.year};
            return is_real_date(d) ? std::optional(d) : std::nullopt;
        };
    }
    const std::int64_t days =
        civil_days({now.day, now.month, now.year}) - civil_days({was.day, was.month, was.year});
    return [days](const CivilDate& file) { return civil_from_days(civil_days(file) + days); };
}

class Planner {
  public:
    explicit Planner(const SyncInput& in) : in_(in) {
        plan_.state.vdir = in.state.vdir;
        for (const VdirItem& item : in.items) {
            by_name_[item.name] = &item;
            names_.insert(item.name);
        }
        for (const SyncEntry& e : in.state.entries)
            if (e.event) tied_.insert(e.file);
        for (int i = 1; i <= in.table.event_count; ++i) {
            const EventRecord& rec = in.table[i];
            if (!outgoing_event(rec, in.today.year)) {
                plan_.notes.push_back("date impossible, non synchronisé : " + describe(rec));
                continue;
            }
            free_[key_of(rec)].push_back(i);
            held_.insert(key_of(rec));
        }
    }

    SyncPlan run() {
        for (const SyncEntry& e : in_.state.entries) settle(e);
        for (const VdirItem& item : in_.items)
            if (!known_.count(item.name)) pending_.push_back({&item, std::nullopt});
        std::erase_if(pending_, [&](const Pending& p) { return retied_.count(p.item->name); });
        std::erase_if(plan_.state.entries,
                      [&](const SyncEntry& e) { return !e.event && retied_.count(e.file); });
        // This year's copy of a feast first: it is the one tied to the diary's feast.
        std::sort(pending_.begin(), pending_.end(), [&](const Pending& a, const Pending& b) {
            const bool ca = this_years_feast(*a.item), cb = this_years_feast(*b.item);
            return ca != cb ? ca : a.item->name < b.item->name;
        });
        for (const Pending& p : pending_) take_in(p);
        for (const auto& [key, file] : superseded_)
            if (const int slot = claim(key)) plan_.deleted.push_back({slot, file});
        match_corrections();
        send_new_events();
        std::sort(plan_.state.entries.begin(), plan_.state.entries.end(),
                  [](const SyncEntry& a, const SyncEntry& b) { return a.file < b.file; });
        return std::move(plan_);
    }

  private:
    struct Pending {
        const VdirItem* item;
        std::optional<SyncEntry> was;  // the entry of a file changed after its event went
    };
    // A file tied exactly to an event the diary no longer holds, unchanged:
    // deleted, unless a new event of the diary is plainly its correction.
    struct Dropped {
        SyncEntry entry;
        const VdirItem* item;
    };

    // Each item read once: a sync may look at one several times.
    const ItemEvent& parsed(const VdirItem& item) {
        auto it = parsed_.find(item.name);
        if (it == parsed_.end())
            it = parsed_.emplace(item.name, event_of_item(item, in_.today)).first;
        return it->second;
    }

    bool this_years_feast(const VdirItem& item) {
        const ItemEvent& ev = parsed(item);
        return ev.record && kind_of(*ev.record) == EventKind::feast &&
               ev.date.year == in_.today.year;
    }

    // A diary event of this key not yet tied to a file: its slot, or 0.
    int claim(const EventKey& key) {
        const auto it = free_.find(key);
        if (it == free_.end() || it->second.empty()) return 0;
        const int slot = it->second.front();
        it->second.erase(it->second.begin());
        return slot;
    }

    void unclaim(const EventKey& key, int slot) {
        auto& slots = free_[key];
        slots.insert(slots.begin(), slot);
    }

    // The diary event an item's event is, on its own day or on a day an
    // earlier reading may have put it on (another zone, the series' date
    // before today): the key claimed, or nothing.
    struct Claimed {
        int slot = 0;
        EventKey key;
    };
    std::optional<Claimed> claim(const ItemEvent& ev) {
        const EventKey key = key_of(*ev.record);
        if (const int slot = claim(key)) return Claimed{slot, key};
        if (key.kind != EventKind::dated) return std::nullopt;
        for (const CivilDate& d : ev.also_on) {
            EventKey other = key;
            other.day = d.day;
            other.month = d.month;
            other.year = d.year;
            if (const int slot = claim(other)) return Claimed{slot, other};
        }
        return std::nullopt;
    }

    // A series the diary holds on any of its dates: the diary's event of the
    // same text on a day the series falls on.
    std::optional<Claimed> claim_occurrence(const VdirItem& item, const ItemEvent& ev) {
        const EventKey key = key_of(*ev.record);
        if (!ev.approximate || key.kind != EventKind::dated) return std::nullopt;
        for (const auto& [other, slots] : free_) {
            if (slots.empty() || other.kind != EventKind::dated || other.text != key.text) continue;
            const CivilDate day{other.day, other.month, other.year};
            const ItemEvent from_there = event_of_item(item, day);
            if (from_there.record && civil_days(from_there.date) == civil_days(day))
                return Claimed{claim(EventKey(other)), other};
        }
        return std::nullopt;
    }

    int feast_year(const EventKey& k, int year) const {
        return k.kind == EventKind::feast ? year : 0;
    }

    void settle(const SyncEntry& e) {
        const auto found = by_name_.find(e.file);
        const VdirItem* item = found == by_name_.end() ? nullptr : found->second;
        if (item) known_.insert(e.file);
        const bool changed = item && fingerprint(item->content) != e.fingerprint;
        if (!e.event) {
            // A file reported before: again only once it has changed.
            if (item && !changed) plan_.state.entries.push_back(e);
            if (changed) pending_.push_back({item, std::nullopt});
            return;
        }
        if (e.corrected_to) return settle_corrected(e, item, changed);
        settle_tied(e, item, changed);
    }

    void settle_tied(const SyncEntry& e, const VdirItem* item, bool changed) {
        const int slot = claim(*e.event);
        if (!slot) return settle_without_event(e, item, changed);
        if (!item) return plan_.deleted.push_back({slot, e.file});
        if (!changed) return e.approximate ? follow(e, *item, slot) : keep(e, *item, slot);
        take_change(e, *item, slot);
    }

    // Corrected with the companion: the file takes the correction, unless it
    // changed or went meanwhile (then, as for a deletion and a new event in
    // the diary, both versions are kept). The diary no longer holding the
    // correction, the entry is what it was before it.
    void settle_corrected(const SyncEntry& e, const VdirItem* item, bool changed) {
        SyncEntry was = e;
        was.corrected_to.reset();
        const int slot = claim(*e.corrected_to);
        if (!slot) return settle_tied(was, item, changed);
        if (item && !changed) {
            const auto why = rewrite(was, *item, slot);
            if (!why) return;
            plan_.notes.push_back(item->name + " : " + *why);
        }
        unclaim(*e.corrected_to, slot);
        if (item && changed) return pending_.push_back({item, was});
        if (item) return plan_.removed.push_back({e.file, describe(*e.event)});
        gone_.push_back(*e.event);
    }

    // The diary no longer holds the entry's event.
    void settle_without_event(const SyncEntry& e, const VdirItem* item, bool changed) {
        if (item && !changed && e.approximate) {
            // The diary's copy was only a glimpse of the file: the file stays,
            // and comes back only once it changes.
            plan_.notes.push_back(item->name + " : « " + describe(*e.event) +
                                  " » supprimé de l'agenda, qui n'en tenait qu'une approximation "
                                  "; le fichier reste dans le dossier");
            plan_.state.entries.push_back({e.file, e.fingerprint, std::nullopt, 0, false, {}});
        } else if (item && !changed) {
            dropped_.push_back({e, item});
        } else if (item) {
            pending_.push_back({item, e});
        } else {
            gone_.push_back(*e.event);  // on both sides: forgotten, unless the diary changed it
        }
    }

    // The file rewritten in place with the diary's event of `slot`: the state
    // entry and the write planned, or why it could not be done surely.
    std::optional<std::string> rewrite(const SyncEntry& e, const VdirItem& item, int slot) {
        const EventRecord& rec = in_.table[slot];
        const EventKey now = key_of(rec);
        ItemCorrection c;
        c.stamp = in_.stamp;
        if (now.text != e.event->text) c.text = to_utf8(rec.text);
        if (now.day != e.event->day || now.month != e.event->month || now.year != e.event->year)
            c.new_start = start_move(*e.event, now);
        return write_corrected(item, c, now, rec);
    }

    std::optional<std::string> write_corrected(const VdirItem& item, const ItemCorrection& c,
                                               const EventKey& now, const EventRecord& rec) {
        const auto content = corrected_item(item.content, c);
        if (!content) return "fichier trop riche pour y reporter sûrement la correction";
        // Read back as the next sync will read it: it must be the diary's event.
        const ItemEvent back = event_of_item({item.name, *content, true, {}}, in_.today);
        if (!back.record || back.approximate || key_of(*back.record) != now)
            return "la correction reportée dans le fichier ne s'y relit pas telle quelle";
        plan_.state.entries.push_back(
            {item.name, fingerprint(*content), now, feast_year(now, back.date.year), false, {}});
        plan_.written.push_back({item.name, *content, describe(rec), true});
        return std::nullopt;
    }

    void keep(const SyncEntry& e, const VdirItem& item, int slot) {
        // A feast's file carries its date of one year: the new year's date replaces it.
        if (e.event->kind == EventKind::feast && e.feast_year != in_.today.year)
            return turn_feast_year(e, item, slot);
        plan_.state.entries.push_back(e);
    }

    // The feast tied to this year's copy when the vdir holds one, the old
    // file left as it is (a true past date); else the old file moved to this
    // year's date, all else kept; else (or from a later year's copy, which
    // stays as it is too) a new file for this year.
    void turn_feast_year(const SyncEntry& e, const VdirItem& item, int slot) {
        const SyncEntry left{e.file, e.fingerprint, std::nullopt, 0, false, {}};
        if (const VdirItem* copy = this_years_copy(*e.event, e.file)) {
            plan_.state.entries.push_back(left);
            plan_.state.entries.push_back(
                {copy->name, fingerprint(copy->content), *e.event, in_.today.year, false, {}});
            retied_.insert(copy->name);
            known_.insert(copy->name);
            return;
        }
        if (e.feast_year < in_.today.year) {
            const auto why = move_feast(e, item, slot);
            if (!why) return;
            plan_.notes.push_back(item.name + " : " + *why + " ; laissé tel quel, un nouveau " +
                                  "fichier porte la date de " + std::to_string(in_.today.year));
        }
        plan_.state.entries.push_back(left);
        unclaim(*e.event, slot);
    }

    std::optional<std::string> move_feast(const SyncEntry& e, const VdirItem& item, int slot) {
        const EventRecord& rec = in_.table[slot];
        EventRecord feast = rec;
        refresh_feast(feast, in_.today.year);
        const CivilDate day{feast.day, feast.month, feast.year};
        ItemCorrection c;
        c.stamp = in_.stamp;
        c.new_start = [day](const CivilDate&) { return std::optional(day); };
        return write_corrected(item, c, *e.event, rec);
    }

    // A file of the vdir other than `besides`, tied to no event, that holds
    // this feast on its date of this year.
    const VdirItem* this_years_copy(const EventKey& feast, const std::string& besides) {
        for (const VdirItem& item : in_.items) {
            if (item.name == besides || tied_.count(item.name) || retied_.count(item.name) ||
                !this_years_feast(item))
                continue;
            if (key_of(*parsed(item).record) == feast) return &item;
        }
        return nullptr;
    }

    // A series the diary holds by one date: once that date has passed, the
    // diary's event moves on to the next one; the file is left as it is.
    void follow(const SyncEntry& e, const VdirItem& item, int slot) {
        ItemEvent ev = parsed(item);
        if (!ev.record || key_of(*ev.record) == *e.event) return plan_.state.entries.push_back(e);
        for (const std::string& n : ev.notes) plan_.notes.push_back(item.name + " : " + n);
        const EventKey key = key_of(*ev.record);
        plan_.state.entries.push_back(
            {e.file, e.fingerprint, key, feast_year(key, ev.date.year), true, {}});
        plan_.replaced.push_back({slot, std::move(*ev.record), item.name});
    }

    // The file changed and its event did not: the file's version wins.
    void take_change(const SyncEntry& e, const VdirItem& item, int slot) {
        ItemEvent ev = parsed(item);
        const std::uint64_t print = fingerprint(item.content);
        if (ev.cancelled) {
            // Called off elsewhere: a deletion; the file is reported once.
            plan_.notes.push_back(item.name + " : " + ev.why_not + " ; « " + describe(*e.event) +
                                  " » est supprimé de l'agenda");
            plan_.deleted.push_back({slot, item.name});
            plan_.state.entries.push_back({item.name, print, std::nullopt, 0, false, {}});
            return;
        }
        if (!ev.record) {
            // Said once: the file's new content is remembered, and it is no
            // longer the diary's to delete.
            plan_.notes.push_back(item.name + " : " + ev.why_not +
                                  " ; laissé tel quel, l'événement de l'agenda est gardé");
            plan_.state.entries.push_back({item.name, print, e.event, e.feast_year, true, {}});
            return;
        }
        for (const std::string& n : ev.notes) plan_.notes.push_back(item.name + " : " + n);
        const EventKey key = key_of(*ev.record);
        plan_.state.entries.push_back(
            {item.name, print, key, feast_year(key, ev.date.year), ev.approximate, {}});
        if (key == *e.event) return;
        // Its new version already in the diary (entered there too, or taken
        // by a sync stopped before it kept its state): tied to it; the old
        // one goes unless another file is it.
        if (claim(key)) {
            unclaim(*e.event, slot);
            return superseded_.push_back({*e.event, item.name});
        }
        plan_.replaced.push_back({slot, std::move(*ev.record), item.name});
    }

    // An item the state does not tie to a diary event.
    void take_in(const Pending& p) {
        const VdirItem& item = *p.item;
        ItemEvent ev = parsed(item);
        const std::uint64_t print = fingerprint(item.content);
        if (!ev.record) {
            plan_.notes.push_back(item.name + " : " + left_aside(ev.why_not));
            plan_.state.entries.push_back({item.name, print, std::nullopt, 0, false, {}});
            // Cancelled here, changed in the diary: the diary's new version
            // is sent and reported.
            if (ev.cancelled && p.was) gone_.push_back(*p.was->event);
            return;
        }
        for (const std::string& n : ev.notes) plan_.notes.push_back(item.name + " : " + n);
        // Already in the diary: entered on both sides, or added by a sync
        // stopped before it could keep its state.
        const EventKey key = key_of(*ev.record);
        auto claimed = claim(ev);
        if (!claimed) claimed = claim_occurrence(item, ev);
        if (claimed) return tie(item, std::move(ev), *claimed);
        if (!p.was && key.kind != EventKind::dated && held_.count(key)) {
            // A feast or an anniversary is one event whatever the year of its copy.
            plan_.notes.push_back(item.name + " : « " + describe(key) +
                                  " » est déjà dans l'agenda (copie d'une autre année) ; laissé "
                                  "tel quel");
            plan_.state.entries.push_back({item.name, print, std::nullopt, 0, false, {}});
            return;
        }
        plan_.state.entries.push_back(
            {item.name, print, key, feast_year(key, ev.date.year), ev.approximate, {}});
        if (p.was) {
            plan_.conflicts.push_back(
                item.name + " : « " + describe(*p.was->event) +
                " » a été supprimé ou changé dans l'agenda et modifié dans le dossier ; "
                "la version du dossier est ajoutée à l'agenda : " +
                describe(*ev.record));
        }
        plan_.added.push_back({std::move(*ev.record), item.name, p.was.has_value()});
    }

    void tie(const VdirItem& item, ItemEvent ev, const Claimed& claimed) {
        const std::uint64_t print = fingerprint(item.content);
        const EventKey key = key_of(*ev.record);
        // A series found on a date other than today's moves on to the next one
        // at once; an instant read in another zone keeps the diary's day.
        if (ev.approximate && claimed.key != key) {
            plan_.state.entries.push_back(
                {item.name, print, key, feast_year(key, ev.date.year), true, {}});
            plan_.replaced.push_back({claimed.slot, std::move(*ev.record), item.name});
            return;
        }
        plan_.state.entries.push_back({item.name,
                                       print,
                                       claimed.key,
                                       feast_year(claimed.key, ev.date.year),
                                       ev.approximate,
                                       {}});
    }

    // Each file whose event the diary deleted is rewritten with the diary's
    // new event that is plainly its correction, when there is one and only
    // one each way; otherwise deleted, as any other.
    void match_corrections() {
        std::map<int, int> wanted;  // by slot: how many dropped files it corrects
        std::vector<std::vector<int>> candidates;
        for (const Dropped& d : dropped_) {
            candidates.emplace_back();
            for (const auto& [key, slots] : free_) {
                if (!is_correction(*d.entry.event, key)) continue;
                for (const int slot : slots) {
                    candidates.back().push_back(slot);
                    ++wanted[slot];
                }
            }
        }
        for (std::size_t i = 0; i < dropped_.size(); ++i) {
            const Dropped& d = dropped_[i];
            const std::vector<int>& c = candidates[i];
            std::optional<std::string> why =
                c.size() > 1 || (c.size() == 1 && wanted[c[0]] > 1)
                    ? std::optional<std::string>("plusieurs corrections possibles")
                    : std::nullopt;
            if (c.size() == 1 && !why && !(why = rewrite(d.entry, *d.item, c[0]))) {
                claim_slot(c[0]);
                continue;
            }
            if (why)
                plan_.notes.push_back(d.item->name + " : « " + describe(*d.entry.event) +
                                      " » supprimé de l'agenda ; " + *why +
                                      ", le fichier est supprimé et l'événement nouveau envoyé");
            plan_.removed.push_back({d.entry.file, describe(*d.entry.event)});
        }
    }

    void claim_slot(int slot) {
        for (auto& [key, slots] : free_) std::erase(slots, slot);
    }

    FileWrite file_for(const EventRecord& rec, const std::string& uid, bool replaces) const {
        OutgoingEvent out = *outgoing_event(rec, in_.today.year);
        out.uid = uid;
        return {uid + ".ics", write_icalendar({out}, in_.stamp), describe(rec), replaces};
    }

    void send_new_events() {
        std::vector<int> slots;
        for (const auto& [key, free] : free_) slots.insert(slots.end(), free.begin(), free.end());
        std::sort(slots.begin(), slots.end());
        for (const int slot : slots) {
            std::string uid;
            do uid = in_.new_uid();
            while (names_.count(uid + ".ics"));
            names_.insert(uid + ".ics");
            FileWrite w = file_for(in_.table[slot], uid, false);
            const EventKey key = key_of(in_.table[slot]);
            report_changed_and_deleted(key, in_.table[slot]);
            plan_.state.entries.push_back(
                {w.name, fingerprint(w.content), key, feast_year(key, in_.today.year), false, {}});
            plan_.written.push_back(std::move(w));
        }
    }

    // The diary has no edit: an event changed there is a deletion and a new
    // event. A new one that keeps the date or the text of an event deleted in
    // the vdir meanwhile is taken for that event changed: both deletions
    // stand and the new event is sent, which loses nothing, but the user is told.
    void report_changed_and_deleted(const EventKey& key, const EventRecord& rec) {
        const auto was = std::find_if(gone_.begin(), gone_.end(), [&](const EventKey& g) {
            return g.text == key.text ||
                   (g.kind == key.kind && g.kind != EventKind::feast && g.day == key.day &&
                    g.month == key.month && g.year == key.year);
        });
        if (was == gone_.end()) return;
        plan_.conflicts.push_back("« " + describe(*was) +
                                  " » a été supprimé dans le dossier et changé dans l'agenda ; "
                                  "la version de l'agenda y est envoyée : " +
                                  describe(rec));
        gone_.erase(was);
    }

    const SyncInput& in_;
    SyncPlan plan_;
    std::map<std::string, const VdirItem*> by_name_;
    std::map<std::string, ItemEvent> parsed_;
    std::set<std::string> names_;   // in the vdir or given to a new file
    std::set<std::string> known_;   // items the state speaks of
    std::set<std::string> tied_;    // items the state ties to an event
    std::set<std::string> retied_;  // copies of a feast tied to it at the year turn
    std::map<EventKey, std::vector<int>> free_;
    std::set<EventKey> held_;  // every event of the diary
    std::vector<Pending> pending_;
    std::vector<Dropped> dropped_;
    std::vector<std::pair<EventKey, std::string>> superseded_;  // events files changed away from
    std::vector<EventKey> gone_;  // deleted on both sides since the last sync
};

}  // namespace

std::string describe(const EventRecord& rec) {
    return two_digit_date({rec.day, rec.month, rec.year}) + " " + to_utf8(rec.text);
}

SyncPlan plan_sync(const SyncInput& in) {
    return Planner(in).run();
}

void apply_to_table(const SyncPlan& plan, EventTable& table) {
    int gone = 0;
    auto drop = [&](int slot) {
        empty_record(table[slot], 0);
        ++gone;
    };
    for (const DiaryDeletion& d : plan.deleted) drop(d.slot);
    for (const DiaryReplacement& r : plan.replaced) drop(r.slot);
    sort_by_day_number(table);
    table.event_count = static_cast<std::int16_t>(table.event_count - gone);
    std::vector<EventRecord> added;
    for (const DiaryReplacement& r : plan.replaced) added.push_back(r.event);
    for (const DiaryAddition& a : plan.added) added.push_back(a.event);
    add_to_table(table, added);
}

}  // namespace qv

#include "tool/sync/sync_plan.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "store/sort.h"
#include "text/cp437.h"
#include "tool/calendar_files/file_limit.h"
#include "tool/calendar_files/icalendar_events.h"
#include "tool/calendar_files/icalendar_export.h"
#include "tool/events/date_text.h"
#include "tool/events/export_events.h"
#include "tool/events/import_plan.h"
#include "tool/events/text_encoding.h"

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
};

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
    return out;
}

// Said once: a reason that already says the file is left aside is not
// followed by the same words again.
std::string left_aside(const std::string& why) {
    return why.ends_with("laissé de côté") ? why : why + " ; laissé de côté";
}

class Planner {
  public:
    explicit Planner(const SyncInput& in) : in_(in) {
        plan_.state.vdir = in.state.vdir;
        for (const VdirItem& item : in.items) {
            by_name_[item.name] = &item;
            names_.insert(item.name);
        }
        for (int i = 1; i <= in.table.event_count; ++i) {
            const EventRecord& rec = in.table[i];
            if (!outgoing_event(rec, in.today.year)) {
                plan_.notes.push_back("date impossible, non synchronisé : " + describe(rec));
                continue;
            }
            free_[key_of(rec)].push_back(i);
        }
    }

    SyncPlan run() {
        for (const SyncEntry& e : in_.state.entries) settle(e);
        for (const VdirItem& item : in_.items)
            if (!known_.count(item.name)) pending_.push_back({&item, std::nullopt});
        std::sort(pending_.begin(), pending_.end(),
                  [](const Pending& a, const Pending& b) { return a.item->name < b.item->name; });
        for (const Pending& p : pending_) take_in(p);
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

    // A diary event of this key not yet tied to a file: its slot, or 0.
    int claim(const EventKey& key) {
        const auto it = free_.find(key);
        if (it == free_.end() || it->second.empty()) return 0;
        const int slot = it->second.front();
        it->second.erase(it->second.begin());
        return slot;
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

    int feast_year(const EventKey& k) const {
        return k.kind == EventKind::feast ? in_.today.year : 0;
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
        const int slot = claim(*e.event);
        if (!slot) return settle_without_event(e, item, changed);
        if (!item) return plan_.deleted.push_back({slot, e.file});
        if (!changed) return e.approximate ? follow(e, *item, slot) : keep(e, slot);
        take_change(e, *item, slot);
    }

    // The diary no longer holds the entry's event.
    void settle_without_event(const SyncEntry& e, const VdirItem* item, bool changed) {
        if (item && !changed && e.approximate) {
            // The diary's copy was only a glimpse of the file: the file stays,
            // and comes back only once it changes.
            plan_.notes.push_back(item->name + " : « " + describe(*e.event) +
                                  " » supprimé de l'agenda, qui n'en tenait qu'une approximation "
                                  "; le fichier reste dans le dossier");
            plan_.state.entries.push_back({e.file, e.fingerprint, std::nullopt, 0, false});
        } else if (item && !changed) {
            plan_.removed.push_back({e.file, describe(*e.event)});
        } else if (item) {
            pending_.push_back({item, e});
        } else {
            gone_.push_back(*e.event);  // on both sides: forgotten, unless the diary changed it
        }
    }

    void keep(const SyncEntry& e, int slot) {
        SyncEntry kept = e;
        // A feast's file carries its date of one year: the new year's date replaces it.
        if (e.event->kind == EventKind::feast && e.feast_year != in_.today.year) {
            const std::string uid = e.file.substr(0, e.file.size() - 4);
            const FileWrite w = file_for(in_.table[slot], uid, true);
            kept.fingerprint = fingerprint(w.content);
            kept.feast_year = in_.today.year;
            plan_.written.push_back(w);
        }
        plan_.state.entries.push_back(kept);
    }

    // A series the diary holds by one date: once that date has passed, the
    // diary's event moves on to the next one; the file is left as it is.
    void follow(const SyncEntry& e, const VdirItem& item, int slot) {
        ItemEvent ev = event_of_item(item, in_.today);
        if (!ev.record || key_of(*ev.record) == *e.event) return plan_.state.entries.push_back(e);
        for (const std::string& n : ev.notes) plan_.notes.push_back(item.name + " : " + n);
        const EventKey key = key_of(*ev.record);
        plan_.state.entries.push_back({e.file, e.fingerprint, key, feast_year(key), true});
        plan_.replaced.push_back({slot, std::move(*ev.record), item.name});
    }

    // The file changed and its event did not: the file's version wins.
    void take_change(const SyncEntry& e, const VdirItem& item, int slot) {
        ItemEvent ev = event_of_item(item, in_.today);
        const std::uint64_t print = fingerprint(item.content);
        if (ev.cancelled) {
            // Called off elsewhere: a deletion; the file is reported once.
            plan_.notes.push_back(item.name + " : " + ev.why_not + " ; « " + describe(*e.event) +
                                  " » est supprimé de l'agenda");
            plan_.deleted.push_back({slot, item.name});
            plan_.state.entries.push_back({item.name, print, std::nullopt, 0, false});
            return;
        }
        if (!ev.record) {
            // Said once: the file's new content is remembered, and it is no
            // longer the diary's to delete.
            plan_.notes.push_back(item.name + " : " + ev.why_not +
                                  " ; laissé tel quel, l'événement de l'agenda est gardé");
            plan_.state.entries.push_back({item.name, print, e.event, e.feast_year, true});
            return;
        }
        for (const std::string& n : ev.notes) plan_.notes.push_back(item.name + " : " + n);
        const EventKey key = key_of(*ev.record);
        plan_.state.entries.push_back({item.name, print, key, feast_year(key), ev.approximate});
        if (key != *e.event) plan_.replaced.push_back({slot, std::move(*ev.record), item.name});
    }

    // An item the state does not tie to a diary event.
    void take_in(const Pending& p) {
        const VdirItem& item = *p.item;
        ItemEvent ev = event_of_item(item, in_.today);
        const std::uint64_t print = fingerprint(item.content);
        if (!ev.record) {
            plan_.notes.push_back(item.name + " : " + left_aside(ev.why_not));
            plan_.state.entries.push_back({item.name, print, std::nullopt, 0, false});
            // Cancelled here, changed in the diary: the diary's new version
            // is sent and reported.
            if (ev.cancelled && p.was) gone_.push_back(*p.was->event);
            return;
        }
        for (const std::string& n : ev.notes) plan_.notes.push_back(item.name + " : " + n);
        // Already in the diary: entered on both sides, or added by a sync
        // stopped before it could keep its state.
        const EventKey key = key_of(*ev.record);
        if (const auto claimed = claim(ev)) {
            // A series found on its date before today moves on to the next one
            // at once; an instant read in another zone keeps the diary's day.
            if (ev.approximate && claimed->key != key) {
                plan_.state.entries.push_back({item.name, print, key, feast_year(key), true});
                plan_.replaced.push_back({claimed->slot, std::move(*ev.record), item.name});
                return;
            }
            plan_.state.entries.push_back(
                {item.name, print, claimed->key, feast_year(claimed->key), ev.approximate});
            return;
        }
        plan_.state.entries.push_back({item.name, print, key, feast_year(key), ev.approximate});
        if (p.was) {
            plan_.conflicts.push_back(
                item.name + " : « " + describe(*p.was->event) +
                " » a été supprimé ou changé dans l'agenda et modifié dans le dossier ; "
                "la version du dossier est ajoutée à l'agenda : " +
                describe(*ev.record));
        }
        plan_.added.push_back({std::move(*ev.record), item.name, p.was.has_value()});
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
                {w.name, fingerprint(w.content), key, feast_year(key), false});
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
    std::set<std::string> names_;  // in the vdir or given to a new file
    std::set<std::string> known_;  // items the state speaks of
    std::map<EventKey, std::vector<int>> free_;
    std::vector<Pending> pending_;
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

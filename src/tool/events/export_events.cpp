/*
 * Turns the diary's table into a list of events for other calendars. events_for_export works on a
 * copy brought to today's year and sorted, passes each record through outgoing_event, and gives
 * the result a UID hashed from its content. One UidMaker serves the whole export, because it has
 * to count the identical events met so far. A last sort puts the feasts of several years in their
 * places.
 */
#include "tool/events/export_events.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

#include "dates/feasts.h"
#include "dates/year_refresh.h"
#include "files/digest.h"
#include "store/sort.h"
#include "text/cp437.h"
#include "tool/events/date_text.h"

namespace qv {
namespace {

// What makes an event the same from one export to the next.
std::string identity(EventKind kind, int day, int month, int year, const std::string& text) {
    // Three ints of at most 11 characters, the letter, the four marks and the final null take 39
    // bytes, so the head is not cut.
    char head[48];
    std::snprintf(head, sizeof head, "%c|%d/%d/%d|", kind_letter(kind), day, month, year);
    std::string key(head);
    key.append(text);
    return key;
}

// Use one for each export: the counts start at zero, so the same events get the same UIDs the next
// time.
class UidMaker {
  public:
    std::string make(const std::string& key) {
        // Two identical events stay two events: the second gets "-2".
        const int n = ++seen_[key];
        char uid[64];
        if (n > 1) {
            std::snprintf(uid, sizeof uid, "%016llx-%d@quovarines",
                          static_cast<unsigned long long>(fnv1a(key)), n);
        } else {
            std::snprintf(uid, sizeof uid, "%016llx@quovarines",
                          static_cast<unsigned long long>(fnv1a(key)));
        }
        return uid;
    }

  private:
    std::map<std::string, int> seen_;
};

}  // namespace

// "*Mariage" and "* Mariage" both give "Mariage"; a text made only of stars and blanks is returned
// whole rather than empty. The result is a view into the argument, which must outlive it.
std::string_view calendar_summary(std::string_view diary_text) {
    if (!diary_text.starts_with('*')) return diary_text;
    const auto kept = diary_text.find_first_not_of("* ");
    return kept == std::string_view::npos ? diary_text : diary_text.substr(kept);
}

// Takes the record by value because a feast is moved to `year` before its date is read.
std::optional<OutgoingEvent> outgoing_event(EventRecord rec, int year) {
    const std::string text = to_utf8(rec.text);
    if (is_feast(rec.text)) {
        refresh_for_year(rec, year);
        return OutgoingEvent{
            actual_date(rec.day, rec.month, rec.year), text, EventKind::feast, 0, {}};
    }
    // Comes after the feasts, whose date is recomputed from `year`, and before actual_date and
    // anniversary_of, so that neither is given a month outside 1 to 12.
    if (rec.month < 1 || rec.month > 12 || !year_in_range(rec.year)) return std::nullopt;
    if (!is_permanent(rec.text))
        return OutgoingEvent{
            actual_date(rec.day, rec.month, rec.year), text, EventKind::dated, 0, {}};
    const Anniversary a = anniversary_of(rec.day, rec.month);
    return OutgoingEvent{a.date, text, EventKind::anniversary, a.year_day, {}};
}

std::vector<OutgoingEvent> events_for_export(const EventTable& table, const CivilDate& today,
                                             const YearRange& feast_years,
                                             std::vector<std::string>& skipped) {
    // Refreshing and sorting change the records and their order, which the caller's table must not
    // see.
    auto work = std::make_unique<EventTable>(table);
    // Slots count from 1. The refresh comes before the sort so that the order is that of this
    // year's dates.
    for (int i = 1; i <= work->event_count; ++i) refresh_for_year((*work)[i], today.year);
    sort_by_day_number(*work);

    UidMaker uids;
    std::vector<OutgoingEvent> out;
    for (int i = 1; i <= work->event_count; ++i) {
        const EventRecord& rec = (*work)[i];
        if (is_feast(rec.text)) {
            // Both ends are included: 2024 to 2026 gives three events for each feast, and a range
            // whose last year is before its first gives none.
            for (int y = feast_years.first; y <= feast_years.last; ++y) {
                // Dereferenced untested because outgoing_event returns an event for any feast.
                OutgoingEvent e = *outgoing_event(rec, y);
                // The day and month are left at 0, since the year and the text are enough to tell
                // one feast from another.
                e.uid = uids.make(identity(EventKind::feast, 0, 0, y, rec.text));
                out.push_back(std::move(e));
            }
            continue;
        }
        std::optional<OutgoingEvent> e = outgoing_event(rec, today.year);
        if (!e) {
            skipped.push_back(list_date(rec.day, rec.month, rec.year) + " " + to_utf8(rec.text));
            continue;
        }
        if (e->kind == EventKind::dated) {
            // The day it falls on: 31/4 and 1/5 are the same event.
            const CivilDate date = actual_date(rec.day, rec.month, rec.year);
            e->uid =
                uids.make(identity(EventKind::dated, date.day, date.month, date.year, rec.text));
        } else {
            // The year of a permanent event changes at every start: not part of its identity.
            const Anniversary a = anniversary_of(rec.day, rec.month);
            e->uid = uids.make(
                identity(EventKind::anniversary, a.day, a.month, 0, anniversary_text(rec.text)));
        }
        out.push_back(std::move(*e));
    }
    // Feasts of later years among the others.
    std::stable_sort(out.begin(), out.end(), [](const OutgoingEvent& a, const OutgoingEvent& b) {
        // Events of the same date compare equal, and the stable sort keeps them in the order they
        // were added.
        return std::tie(a.date.year, a.date.month, a.date.day) <
               std::tie(b.date.year, b.date.month, b.date.day);
    });
    return out;
}

}  // namespace qv

// What the last sync with one vdir left: for each file it wrote or read, the
// diary event it stands for and a fingerprint of its content then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dates/event_kind.h"
#include "store/event_record.h"

namespace qv {

// How a diary event is told apart from the others, by what it means: the day
// a dated event falls on and its text, the day and month a permanent one
// comes back on and its text (its year moves at every start), the text of a
// feast (its whole date moves).
struct EventKey {
    EventKind kind = EventKind::dated;
    int day = 0, month = 0, year = 0;
    std::string text;  // code page 437
    bool operator==(const EventKey&) const = default;
    auto operator<=>(const EventKey&) const = default;
};

EventKey key_of(const EventRecord& rec);

struct SyncEntry {
    std::string file;  // "UID.ics" in the vdir
    std::uint64_t fingerprint = 0;
    // The event the file stands for; nothing for a file that holds no event
    // the diary can take, remembered so that it is reported only once.
    std::optional<EventKey> event;
    int feast_year = 0;  // a feast's file holds its date of this year
    // The diary holds only an approximation of the file (one date of a
    // series, the first day of several, or the event a file no longer
    // holds): the file is never deleted or rewritten because of the diary.
    bool approximate = false;
    // The diary's correction of the event (quovarin-outil modifier), which
    // the file is to take at the next sync.
    std::optional<EventKey> corrected_to;
    bool operator==(const SyncEntry&) const = default;
};

struct SyncState {
    std::string vdir;  // the vdir's full path, for the reader
    std::vector<SyncEntry> entries;
};

std::uint64_t fingerprint(const std::string& bytes);

// The state's file name in the diary's folder, one per vdir (by its full path).
std::string sync_state_name(const std::string& vdir_full_path);

std::string format_sync_state(const SyncState& state);

// A state as read back: the lines that cannot be read are left out and
// counted; a text that is no state of this program gives an empty one.
struct StateText {
    SyncState state;
    bool recognised = true;
    int unreadable_lines = 0;
};
StateText parse_sync_state(const std::string& text);

// The diary's event `was` is now `now`: the files tied to it exactly take the
// correction at the next sync. False when no entry is tied to it.
bool record_correction(SyncState& state, const EventKey& was, const EventKey& now);

}  // namespace qv

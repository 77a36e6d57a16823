// What an import adds to the table: incoming events made into records, the
// ones the table already holds left out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dates/civil_date.h"
#include "store/event_record.h"
#include "tool/events/incoming_event.h"

namespace qv {

struct ImportPlan {
    std::vector<EventRecord> added;  // dated and stamped, slot 0
    int duplicates = 0;
    std::vector<std::string> notes;
    std::optional<std::string> error;  // the events do not fit in the table
};

// Texts to code page 437, cut to the list's width; a yearly event becomes a
// permanent one ("*" first) of today's year; a dated event whose text begins
// with "*" loses it, or it would turn into a permanent event; the feast texts
// stay feasts, and so do the words PAQUES, ASCENSION and PENTECOTE. Events
// that mean what the table or an earlier one holds are counted as duplicates,
// and so is a timed event the table holds on a day another zone gives its
// instant. An event dated outside 1900..2099 or on an impossible date is left
// out with a note; more new events than the table has room for make the
// whole import fail.
ImportPlan plan_import(const EventTable& table, const std::vector<IncomingEvent>& events,
                       const CivilDate& today);

// One incoming event as the record an import makes of it, by the rules above:
// no record and why when it is left out; with a record, a note when its text
// had to be changed.
struct IncomingRecord {
    std::optional<EventRecord> record;
    std::optional<std::string> note, left_out;
};
IncomingRecord record_for_import(const IncomingEvent& e, const CivilDate& today);

// Appends the records after the events in use, then sorts and renumbers.
void add_to_table(EventTable& table, const std::vector<EventRecord>& added);

}  // namespace qv

// Events and file pairs for tests, made with the program's own date code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/event_record.h"
#include "store/settings.h"

namespace qv::test {

// An event of that date, its text given in UTF-8, day number and weekday stamped.
EventRecord event(int day, int month, int year, std::string_view text);

// Puts the event in the first free slot, its slot number its position.
void append_event(EventTable& table, const EventRecord& rec);

// Writes the pair of `folder` with these events in this order, slots 1..n.
void write_pair(const std::string& folder, const std::vector<EventRecord>& events,
                const Settings& settings = {});

}  // namespace qv::test

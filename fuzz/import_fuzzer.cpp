// Import fuzzer: any bytes as a file to import, read both as iCalendar and as
// CSV. Whatever they hold, reading must not fail unsafely, every event it
// gives must become a record the diary can hold, and the plan must stay
// within the table's room.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "tool/calendar_files/csv_events.h"
#include "tool/calendar_files/icalendar_events.h"
#include "tool/events/import_plan.h"
#include "tool/events/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const qv::DecodedText text = qv::to_utf8_text(bytes);
    static auto table = [] {
        auto t = std::make_unique<qv::EventTable>();
        for (int i = 1; i <= qv::MAX_EVENTS; ++i) qv::empty_record((*t)[i], i);
        t->event_count = 0;
        return t;
    }();
    for (const qv::IncomingEvents& in :
         {qv::events_from_icalendar(text.utf8, {1, 3, 2026}), qv::events_from_csv(text.utf8)}) {
        if (in.error) continue;
        const qv::ImportPlan plan = qv::plan_import(*table, in.events, {1, 3, 2026});
        if (plan.added.size() > qv::MAX_EVENTS) std::abort();
        for (const qv::EventRecord& rec : plan.added) {
            if (rec.text.empty() || rec.text.size() > qv::kTextWidth) std::abort();
            if (rec.month < 1 || rec.month > 12 || rec.day < 1 || rec.day > 31) std::abort();
            if (rec.year < qv::kFirstYear || rec.year > qv::kLastYear) std::abort();
        }
    }
    return 0;
}

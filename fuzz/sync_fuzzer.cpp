// Sync fuzzer: any bytes as the files of a vdir (split at each NUL byte, up to
// eight files) beside a small diary. Whatever they hold, planning must not
// fail unsafely, the diary must keep its invariants, and a sync that ran to
// its end, or one that lost its state, must leave nothing for the next one
// to do: every event once on both sides.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "dates/feasts.h"
#include "store/event_record.h"
#include "tool/sync/sync_plan.h"

namespace {

using namespace qv;

const CivilDate kToday{1, 6, 2026};

struct World {
    std::unique_ptr<EventTable> table = std::make_unique<EventTable>();
    std::map<std::string, std::string> files;
    SyncState state;
    int uids = 0;

    SyncPlan plan() {
        std::vector<VdirItem> items;
        for (const auto& [name, content] : files) items.push_back({name, content, true, {}});
        return plan_sync(
            {*table, state, items, kToday, 0, [this] { return "q" + std::to_string(++uids); }});
    }
    void apply(const SyncPlan& p, bool keep_state) {
        if (p.final_count(table->event_count) > MAX_EVENTS) std::abort();
        for (const FileWrite& w : p.written) files[w.name] = w.content;
        for (const FileRemoval& r : p.removed) files.erase(r.name);
        apply_to_table(p, *table);
        if (!keep_state) state = p.state;
    }
};

void add(EventTable& t, int day, int month, int year, const std::string& text) {
    const int n = ++t.event_count;
    EventRecord& rec = t[n];
    rec.slot = static_cast<std::int16_t>(n);
    rec.day = static_cast<std::int16_t>(day);
    rec.month = static_cast<std::int16_t>(month);
    rec.year = static_cast<std::int16_t>(year);
    rec.text = text;
    stamp_date(rec);
}

bool idle(const SyncPlan& p) {
    return !p.diary_changes() && p.written.empty() && p.removed.empty() && p.conflicts.empty();
}

void check_table(const EventTable& t) {
    if (t.event_count < 0 || t.event_count > MAX_EVENTS) std::abort();
    for (int i = 1; i <= MAX_EVENTS; ++i) {
        if (t[i].slot != i) std::abort();
        if ((i <= t.event_count) != (t[i].day_number != EMPTY_DAY_NUMBER)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const bool lose_state : {false, true}) {
        World w;
        add(*w.table, 12, 5, 2026, "Dentiste");
        add(*w.table, 14, 2, 2026, "* Anniversaire");
        add(*w.table, 5, 4, 2026, easter_text());
        w.apply(w.plan(), false);  // in sync with a vdir of three files

        std::size_t start = 0;
        for (int i = 0; i < 8 && start <= bytes.size(); ++i) {
            const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
            // Odd files replace the diary's own, even ones are new.
            const std::string name = i % 2 && i / 2 < 3 ? "q" + std::to_string(i / 2 + 1) + ".ics"
                                                        : "f" + std::to_string(i) + ".ics";
            w.files[name] = bytes.substr(start, end - start);
            start = end + 1;
        }
        w.apply(w.plan(), lose_state);
        check_table(*w.table);
        const SyncPlan again = w.plan();
        if (!idle(again)) std::abort();
    }
    return 0;
}

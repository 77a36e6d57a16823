// Key-stream fuzzer: any bytes as the keys typed on the list screen of a small
// diary, every dialogue reachable. After every command the table must be
// consistent, and after a save the files must reload to the table in memory.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_loop.h"
#include "app/load_refresh.h"
#include "console/headless_backend.h"
#include "dates/day_number.h"
#include "fuzz_support.h"
#include "store/files.h"
#include "text/cp437.h"

namespace {

using namespace qv;

constexpr std::uint8_t kExtended[] = {
    scan::f1, scan::f2,  scan::f3,   scan::f4,   scan::f5,  scan::f6,   scan::f7, scan::f8,
    scan::f9, scan::f10, scan::home, scan::pgup, scan::end, scan::pgdn, scan::up, scan::down};

void check(bool ok) {
    if (!ok) std::abort();
}

struct FileStamp {
    ino_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp() {
    struct stat st {};
    ::stat((fuzz::folder() + "/" + kDataFileName).c_str(), &st);
    return {st.st_ino};
}

void check_table(const State& st) {
    const EventTable& t = st.table;
    check(t.event_count >= 0 && t.event_count <= MAX_EVENTS);
    for (int i = 1; i <= t.event_count; ++i)
        check(t[i].day_number == compute_day_number(t[i].day, t[i].month, t[i].year));
    for (int i = t.event_count + 1; i <= MAX_EVENTS; ++i) {
        const EventRecord& r = t[i];
        check(r.day == 0 && r.month == 0 && r.year == 0 && r.text.empty() && r.weekday.empty() &&
              r.day_number == EMPTY_DAY_NUMBER);
    }
}

void check_saved(const State& st, FileStamp& last) {
    const FileStamp now = stamp();
    if (now == last) return;
    last = now;
    EventTable table;
    Settings settings;
    check(read_files(st.folder, table, settings).status == LoadStatus::loaded);
    check(fuzz::same(table, st.table) && settings == st.settings);
}

void write_fixture() {
    EventTable table;
    const int dates[][3] = {{4, 11, 1995},  {1, 1, 1995},   {29, 2, 1996},
                            {28, 10, 1995}, {19, 11, 1995}, {31, 4, 1995}};
    const char* texts[] = {"Réunion", "Nouvel an", "* Bissextile", "En retard", "Bientôt", "Mai"};
    for (int i = 0; i < 6; ++i) {
        EventRecord& r = table[++table.event_count];
        r.day = static_cast<std::int16_t>(dates[i][0]);
        r.month = static_cast<std::int16_t>(dates[i][1]);
        r.year = static_cast<std::int16_t>(dates[i][2]);
        r.text = to_cp437(texts[i]);
        r.day_number = compute_day_number(r.day, r.month, r.year);
        r.weekday = weekday_abbrev(static_cast<std::int32_t>(r.day_number));
    }
    EventRecord& feast = table[++table.event_count];
    feast.text = "* Jour de P\x83ques";
    if (write_files(fuzz::folder(), table, Settings{}).status != SaveStatus::saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    write_fixture();
    State st;
    st.folder = fuzz::folder();
    st.critical_mode = size > 0 && (data[0] & 1);
    check(read_files(st.folder, st.table, st.settings).status == LoadStatus::loaded);

    HeadlessBackend backend;
    FileStamp last = stamp();
    backend.time_limit_ms = 3600 * 1000;
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b >= 0xF0)
            backend.push_scan(kExtended[b - 0xF0]);
        else if (b >= 0xC0)
            backend.type(std::string(1, static_cast<char>(b)));
        else if (b >= 0x80)  // the typed glyphs of bytes 0..63, the control range's among them
            backend.type(std::string(1, static_cast<char>(b - 0x80)));
        else
            backend.push_char(b);
    }
    Console console(backend);
    // The table must be whole each time the list screen waits for a key again.
    CommandTable commands = make_command_table();
    commands.wrap([&](const Command& command) -> Command {
        return [&, command](Console& c, State& s) {
            command(c, s);
            check_table(s);
            check_saved(s, last);
        };
    });
    try {
        refresh_after_load(console, st);
        check_table(st);
        command_loop(console, st, commands);
        quit_sequence(console, st);
        check_table(st);
    } catch (const ProgramExit&) {
        // Ctrl-C, possibly in the middle of a dialogue: nothing is saved.
    } catch (const ScriptExhausted&) {
        // The keys ran out, possibly in the middle of a dialogue.
    }
    // Either way the table was checked at every wait for a command key.
    check_saved(st, last);
    return 0;
}

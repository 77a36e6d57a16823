/*
 * Gives the tool's tests a folder holding the diary's two files and a way to run the command on it
 * without starting a process. A test writes the pair, calls run, then compares read_events or
 * pair_bytes with what it expects. The three share the fixture's folder, so a second write_pair
 * replaces what a run left.
 */
#include "tool/tool_fixture.h"

#include <algorithm>
#include <sstream>

#include "dates/feasts.h"
#include "store/files.h"
#include "text/cp437.h"
#include "tool/run_tool.h"

namespace qv::test {

std::vector<std::string> shown(const std::vector<EventRecord>& events) {
    std::vector<std::string> out;
    for (const EventRecord& e : events) {
        out.push_back(std::to_string(e.day) + "/" + std::to_string(e.month) + "/" +
                      std::to_string(e.year) + "|" + to_utf8(e.text));
    }
    // Sorted as strings, not by date: "1/7/2026" comes before "24/12/2026", and "25/12/2026"
    // before "3/1/2027".
    std::sort(out.begin(), out.end());
    return out;
}

void ToolTest::write_pair(const std::vector<EventRecord>& events, const Settings& settings) {
    test::write_pair(folder.path(), events, settings);
}

std::vector<EventRecord> ToolTest::read_events(Settings* settings) {
    auto table = std::make_unique<EventTable>();
    Settings s;
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(read_files_read_only(folder.path(), *table, s).status, LoadStatus::loaded);
    if (settings) *settings = s;
    std::vector<EventRecord> out;
    // The table counts its events from 1, so event_count itself is a valid index.
    for (int i = 1; i <= table->event_count; ++i) out.push_back((*table)[i]);
    return out;
}

std::vector<std::uint8_t> ToolTest::pair_bytes() const {
    std::vector<std::uint8_t> bytes = folder.read(kDataFileName);
    const std::vector<std::uint8_t> index = folder.read(kIndexFileName);
    bytes.insert(bytes.end(), index.begin(), index.end());
    return bytes;
}

void ToolTest::write_text(const std::string& name, const std::string& text) const {
    folder.write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string ToolTest::read_text(const std::string& name) const {
    const auto bytes = folder.read(name);
    return std::string(bytes.begin(), bytes.end());
}

ToolRun ToolTest::run(std::vector<std::string> args, const std::string& input, bool terminal,
                      const LocaleCharset& charset) {
    // Put before the verb, so a test's arguments begin with the verb.
    args.insert(args.begin(), {"--dossier", folder.path()});
    std::istringstream in(input);
    std::ostringstream out, err;
    ToolRun r;
    r.status = run_tool(args, {in, out, err, terminal, charset});
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace qv::test

// A folder with a pair of files and quovarin-outil run on it in this process.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/event_record.h"
#include "store/settings.h"
#include "support/events.h"
#include "support/temp_folder.h"
#include "text/locale_charset.h"

namespace qv::test {

// "d/m/y|text" in UTF-8 per event, sorted: what a user sees of a table.
std::vector<std::string> shown(const std::vector<EventRecord>& events);

struct ToolRun {
    int status = -1;
    std::string out, err;
};

class ToolTest : public ::testing::Test {
  protected:
    // Writes the pair with these events, in this order.
    void write_pair(const std::vector<EventRecord>& events, const Settings& settings = {});
    // The events in use as read back, in file order.
    std::vector<EventRecord> read_events(Settings* settings = nullptr);
    // Both files' bytes, to show that a refusal changed nothing.
    std::vector<std::uint8_t> pair_bytes() const;
    void write_text(const std::string& name, const std::string& text) const;
    std::string read_text(const std::string& name) const;

    // quovarin-outil with "--dossier" the test folder put first.
    ToolRun run(std::vector<std::string> args, const std::string& input = "", bool terminal = false,
                const LocaleCharset& charset = {});

    TempFolder folder;
};

}  // namespace qv::test

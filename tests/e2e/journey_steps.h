// Steps the journeys through the real program share: options, a new pair,
// the list waited for, an event typed with F1, a file read whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "e2e/pty_terminal.h"

namespace qv::e2e {

std::string read_file(const std::filesystem::path& p);

// The program in `folder` with that mode, on 22/12/2026 at 10:00.
RunOptions options(const TempFolder& folder, const char* mode);

// A first run answered O twice: an empty pair in the folder.
void create_pair(const TempFolder& folder);

// Waits for the whole list screen with `count` events: the frame, the clock
// and the menu lines (the pty delivers a frame in pieces).
bool wait_for_list(PtyTerminal& t, int count);

// F1, the text, then day, month and year, each confirmed with Enter.
void type_event(PtyTerminal& t, std::string_view utf8, const char* day, const char* month,
                const char* year);

// The text of the first event in the data file (code page 437).
std::string first_text_on_disk(const TempFolder& folder);

}  // namespace qv::e2e

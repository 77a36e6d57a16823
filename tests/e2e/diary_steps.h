// Steps of a user at the diary's list, shared by the end-to-end tests.
#pragma once

#include <string>
#include <string_view>

#include "e2e/pty_terminal.h"

namespace qv::e2e {

std::string read_file(const std::string& path);

// Waits for the whole list screen with `count` events: the frame, the clock
// and the menu lines.
bool wait_for_list(PtyTerminal& t, int count);

// F1, the text, then day, month and year, each confirmed with Enter; true once
// the list shows `count` events.
bool type_event(PtyTerminal& t, std::string_view utf8, const char* day, const char* month,
                const char* year, int count);

// The text of the first event in the data file (code page 437).
std::string first_text_on_disk(const TempFolder& folder);

}  // namespace qv::e2e

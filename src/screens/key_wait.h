// Waiting for a command key with the clock on row 1 and the screen saver.
#pragma once

#include <string_view>

#include "console/console.h"
#include "screens/state.h"

namespace qv {

// Screens the saver rebuilds.
inline constexpr std::string_view kMainScreen = "me";
inline constexpr std::string_view kDelayScreen = "mae";

// Returns when a key waits, leaving it for read_key. The caller sets idle_since.
void wait_key(Console& c, State& st, std::string_view return_screen);
void run_screen_saver(Console& c, State& st, std::string_view return_screen);

}  // namespace qv

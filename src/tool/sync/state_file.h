// The files of the sync's states, one per vdir, beside the diary's data file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tool/sync/sync_state.h"

namespace qv {

enum class StateRead { absent, read, unreadable };

// A state holds a line per file of its vdir, of a few hundred bytes at most:
// 8 Mio is room for tens of thousands of files, and keeps a hostile file
// from taking the memory and the time.
inline constexpr std::size_t kMaxStateBytes = 8u << 20;

// The bytes of the state at `path`; `why` tells, for the user, why it is
// unreadable: a FIFO, a device or a file over the bound is refused unread.
StateRead read_state(const std::string& path, std::string& text, std::string& why);

// Replaced whole, and owned as the diary it belongs to; 0 or an errno.
int write_state(const std::string& path, const std::string& diary_folder, const std::string& text);

// The correction of one event written into every state of the diary's
// folder whose files hold it, so that each sync rewrites its file without
// guessing. What could not be done, for the user: those syncs guess.
std::vector<std::string> record_correction_in_states(const std::string& diary_folder,
                                                     const EventKey& was, const EventKey& now);

}  // namespace qv

// The reminders' state folder: its lock, which keeps two runs from sending
// the same reminders, and the file of those sent today.
#pragma once

#include <chrono>
#include <string>

#include "store/instance_lock.h"

namespace qv {

// Holds years of the marks "rappels" writes; anything bigger is not its file.
inline constexpr long kMaxReminderStateBytes = 256 * 1024;

// The lock of the state folder, waited for while another run holds it (the
// login's and the timer's may start together), at most `patience`; a Failure
// when the wait ends or the lock cannot be had.
InstanceLock lock_reminder_state(const std::string& folder, std::chrono::milliseconds patience);

// The state file's text, empty when there is none yet; a Failure when it is
// not a regular file, is too big to be one this program wrote, or cannot be read.
std::string read_reminder_state(const std::string& path);

}  // namespace qv

// The end of a forked child that does not exec: at once, as _exit, without
// the parent's atexit handlers or buffers.
#pragma once

namespace qv {

// A coverage build first writes what the child ran to its profile, which
// _exit alone would lose.
[[noreturn]] void end_child(int status);

}  // namespace qv

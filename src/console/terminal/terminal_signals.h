// Signals of a full-screen program. Handlers only record what happened and
// wake the key wait through a pipe; the wait acts on it. Crash signals put
// the terminal back with a prepared byte string before the process dies.
#pragma once

#include <termios.h>

#include <string>

namespace qv::terminal_signals {

enum Event : unsigned {
    kStop = 1,       // SIGHUP, SIGTERM and every other ending signal but SIGINT,
                     // or the terminal went away
    kInterrupt = 2,  // SIGINT: taken as Ctrl-C
    kSuspend = 4,    // SIGTSTP
    kResume = 8,     // SIGCONT
    kResize = 16,    // SIGWINCH
};

// Installs the handlers once; later calls do nothing.
void install();

// Readable when a signal arrived since the last take_events().
int wake_fd();

// The events since the last call, cleared; kStop stays set for good.
unsigned take_events();
// True when a handler has recorded an event not taken yet: a cheap test that
// spares the pipe a read on every pass of the key wait.
bool events_pending();

bool stop_requested();
void request_stop();

// What a crash handler writes to standard output and the modes it restores,
// kept while the terminal is in full-screen mode.
void arm_crash_restore(const std::string& bytes, const termios& saved);
void disarm_crash_restore();

// Stops the process as SIGTSTP would without a handler; returns once continued.
void stop_process();

}  // namespace qv::terminal_signals

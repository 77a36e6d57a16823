#include "console/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace qv::terminal_signals {
namespace {

std::atomic<unsigned> pending{0};
std::atomic<bool> stop{false};
int pipe_fds[2] = {-1, -1};

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// Signals whose default action ends the process: each ends it as a hang-up
// does, saving what was modified and putting the terminal back.
// SIGSYS and SIGTRAP count among them: sent with kill they are no crash of ours.
constexpr int kEndingSignals[] = {SIGHUP,  SIGTERM, SIGQUIT,   SIGUSR1,   SIGUSR2,
                                  SIGALRM, SIGPIPE, SIGXCPU,   SIGVTALRM, SIGPROF,
                                  SIGIO,   SIGPWR,  SIGSTKFLT, SIGSYS,    SIGTRAP};

// The real-time signals end the process too; their range is read once, out
// of the handler.
int first_realtime = 0, last_realtime = -1;

bool ends_the_program(int sig) {
    for (int ending : kEndingSignals)
        if (sig == ending) return true;
    return sig >= first_realtime && sig <= last_realtime;
}

struct sigaction previous_crash_actions[sizeof kCrashSignals / sizeof kCrashSignals[0]];

char restore_bytes[512];
std::atomic<std::size_t> restore_size{0};
termios restore_modes;
std::atomic<bool> armed{false};

void wake() {
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(pipe_fds[1], &byte, 1);
    errno = saved_errno;
}

void on_event(int sig) {
    unsigned event = 0;
    if (ends_the_program(sig)) {
        stop.store(true);
        event = kStop;
    }
    switch (sig) {
        case SIGINT:
            event = kInterrupt;
            break;
        case SIGTSTP:
            event = kSuspend;
            break;
        case SIGCONT:
            event = kResume;
            break;
        case SIGWINCH:
            event = kResize;
            break;
    }
    pending.fetch_or(event);
    wake();
}

void on_crash(int sig, siginfo_t* info, void*) {
    if (armed.exchange(false)) {
        [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, restore_bytes, restore_size.load());
        tcsetattr(STDIN_FILENO, TCSANOW, &restore_modes);
    }
    // Hand the signal to whoever had it before (the default action, or a
    // sanitizer's report): a fault recurs on return, a sent signal is re-raised.
    for (std::size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &previous_crash_actions[i], nullptr);
    if (info == nullptr || info->si_code <= 0 || sig == SIGABRT) raise(sig);
}

void set_handler(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

}  // namespace

void install() {
    if (pipe_fds[0] >= 0) return;
    if (pipe(pipe_fds) != 0) return;
    for (int fd : pipe_fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    for (int sig : {SIGINT, SIGTSTP, SIGCONT, SIGWINCH}) set_handler(sig, on_event);
    for (int sig : kEndingSignals) set_handler(sig, on_event);
    first_realtime = SIGRTMIN;
    last_realtime = SIGRTMAX;
    for (int sig = first_realtime; sig <= last_realtime; ++sig) set_handler(sig, on_event);
    for (std::size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i) {
        struct sigaction action {};
        action.sa_sigaction = on_crash;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO;
        sigaction(kCrashSignals[i], &action, &previous_crash_actions[i]);
    }
}

int wake_fd() {
    return pipe_fds[0];
}

unsigned take_events() {
    char buffer[64];
    while (pipe_fds[0] >= 0 && read(pipe_fds[0], buffer, sizeof buffer) > 0) {
    }
    unsigned events = pending.exchange(0);
    if (stop.load()) events |= kStop;
    return events;
}

bool events_pending() {
    return pending.load() != 0;
}

bool stop_requested() {
    return stop.load();
}

void request_stop() {
    stop.store(true);
    pending.fetch_or(kStop);
}

void arm_crash_restore(const std::string& bytes, const termios& saved) {
    armed.store(false);
    const std::size_t size =
        bytes.size() < sizeof restore_bytes ? bytes.size() : sizeof restore_bytes;
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): bytes, written out by their length
    std::memcpy(restore_bytes, bytes.data(), size);
    restore_size.store(size);
    restore_modes = saved;
    armed.store(true);
}

void disarm_crash_restore() {
    armed.store(false);
}

void stop_process() {
    signal(SIGTSTP, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(SIGTSTP);
    set_handler(SIGTSTP, on_event);
}

}  // namespace qv::terminal_signals

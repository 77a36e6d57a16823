// What the console needs from the platform: a display, keys, time and sound.
// Two implementations: the terminal (ncursesw) and a headless one for tests.
#pragma once

#include <cstdint>
#include <optional>

#include "console/screen.h"

namespace qv {

// A key as the keyboard gives it. An extended key has ch 0 and its scan
// code. A character typed as text carries its Unicode code point in `text`
// and, in `ch`, its code page 437 byte, or "?" where the code page lacks it
// (a field takes its closest form from `text`; a command key it never is).
// It is text whatever that byte is (a typed ♥ is byte 3, a typed ← byte 27),
// never Ctrl-C, Esc, Backspace or Enter. The control keys (Enter, Esc,
// Backspace, Ctrl-C and the other control bytes) have text 0.
struct KeyEvent {
    std::uint8_t ch = 0;
    std::uint8_t scan = 0;
    char32_t text = 0;
    bool extended() const { return ch == 0 && text == 0; }
    // The control key `code` (kEnter, kEsc...), never a typed glyph of that byte.
    bool is_control(std::uint8_t code) const { return text == 0 && ch == code; }
    bool operator==(const KeyEvent&) const = default;
};

// The key of a character typed as text.
KeyEvent typed_key(char32_t code_point);

struct DateTime {
    int year = 1900, month = 1, day = 1, weekday = 0;  // weekday 0 = Sunday
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Shows the screen; only what changed since the last call reaches the display.
    virtual void present(const Screen& screen) = 0;

    // Blocks until a key waits, a stop is requested or timeout_ms passes
    // (0: just look, negative: no limit); true when a key waits.
    virtual bool wait_input(int timeout_ms) = 0;
    // The waiting key, if any, without blocking.
    virtual std::optional<KeyEvent> take_key() = 0;

    virtual DateTime local_time() = 0;
    // Milliseconds from an arbitrary origin; never goes back.
    virtual std::int64_t monotonic_ms() = 0;
    virtual void sleep_ms(int ms) = 0;

    virtual void sound(int hz) = 0;
    virtual void no_sound() = 0;

    // Ends the display for good: the terminal is left as it was found, then
    // shows the program's last message (the screen's active window) or, after
    // Ctrl-C (exit status 255), its echo. Later calls do nothing.
    virtual void finish(const Screen& screen, int exit_status) = 0;

    // Whether the program can run on this display; when not, the user has
    // been told why. Asked once the command line is known good, before any
    // file is read.
    virtual bool usable() { return true; }

    // True once the terminal went away or the process was asked to end
    // (SIGHUP, SIGTERM).
    virtual bool stop_requested() { return false; }
};

}  // namespace qv

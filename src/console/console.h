// The text console every screen draws on and reads keys from: the screen
// model plus the keyboard protocol, clock, sound and random numbers.
#pragma once

#include <cstdint>
#include <random>

#include "console/backend.h"
#include "console/screen.h"

namespace qv {

// Ends the program with an exit status; thrown by halt and caught by main
// (or by a test) so that every way out runs the same clean-up.
struct ProgramExit {
    int status;
};

// The terminal went away or the process was asked to end while waiting for a
// key: the program leaves as on Esc, saving what was modified.
struct StopRequested {};

// Scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65,
                              f8 = 66, f9 = 67, f10 = 68, home = 71, up = 72, pgup = 73, left = 75,
                              right = 77, end = 79, down = 80, pgdn = 81, ins = 82, del = 83;
}

inline constexpr std::uint8_t kEnter = 13, kEsc = 27, kBackspace = 8, kCtrlC = 3;

// A key read whole, both halves of an extended key at once.
using Key = KeyEvent;

// One code of the PC keyboard protocol as read_key gives it: a character, or
// the 0 that announces an extended key and then, on the next call, its scan
// code. `text` is the code point of a character typed as text, 0 for the
// control keys, the 0 and the scan code.
struct KeyCode {
    std::uint8_t code = 0;
    char32_t text = 0;
    bool is_control(std::uint8_t c) const { return text == 0 && code == c; }
};

// Upper case of the letters a..z only, whatever the locale.
inline std::uint8_t upper_case(std::uint8_t ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

class Console {
  public:
    explicit Console(Backend& backend);

    Screen screen;

    // Keyboard: an ordinary key as its character; an extended key as 0, then
    // its scan code on the next call. Ctrl-C (Ctrl-Break) ends the program; a
    // typed ♥, byte 3 too, is text.
    KeyCode read_key();
    // Both halves of a key in one call, for the screens that act on keys
    // rather than type them.
    Key read_whole_key();
    bool key_pressed();
    // Blocks until a key waits or timeout_ms passes; true when a key waits.
    bool wait_for_key(int timeout_ms);
    // Throws away typed-ahead keys; a held-back scan code stays.
    void flush_keyboard();

    DateTime get_date_time() { return backend_.local_time(); }
    // 18.2 ticks a second, from a clock that never goes back.
    std::int32_t clock_ticks();
    std::int64_t monotonic_ms() { return backend_.monotonic_ms(); }
    void sleep_ms(int ms);

    void sound(int hz) { backend_.sound(hz); }
    void no_sound() { backend_.no_sound(); }

    // 0..n-1.
    int random(int n);
    void randomize();

    [[noreturn]] void halt(int status);

    // False when the display cannot run the program (the user has been told why).
    bool usable() { return backend_.usable(); }

    // Shows the screen model on the backend (done before every wait).
    void present();
    // Once the program is over: the display ends, leaving the screen's last
    // message readable.
    void finish(int exit_status) { backend_.finish(screen, exit_status); }

  private:
    void check_stop();

    Backend& backend_;
    bool scan_pending_ = false;
    std::uint8_t pending_scan_ = 0;
    std::mt19937 rng_{0};
};

}  // namespace qv

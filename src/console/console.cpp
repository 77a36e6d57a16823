/*
 * Joins the screen model to a backend. A blocking read presents the screen, then alternates stop
 * checks and waits until a key comes. An extended key spans two read_key calls, its scan code held
 * in between, so reads and polls look at that held half before the backend. Both ways out are
 * exceptions: StopRequested from the stop check, ProgramExit from halt.
 */
#include "console/console.h"

#include "text/cp437.h"

namespace qv {

KeyEvent typed_key(char32_t code_point) {
    return {unicode_to_cp437(code_point).value_or('?'), 0, code_point};
}

Console::Console(Backend& backend) : backend_(backend) {}

void Console::present() {
    // Taking the count resets it, so several beeps written since the last present make a single
    // sound.
    if (screen.take_beeps() > 0) {
        backend_.sound(800);
        backend_.no_sound();
    }
    backend_.present(screen);
}

void Console::check_stop() {
    if (backend_.stop_requested()) throw StopRequested{};
}

KeyCode Console::read_key() {
    if (scan_pending_) {
        scan_pending_ = false;
        return {pending_scan_, 0};
    }
    present();
    std::optional<KeyEvent> key;
    while (!key) {
        // Checked on each turn, because a stop request also ends the wait without a key.
        check_stop();
        if (backend_.wait_input(-1)) key = backend_.take_key();
    }
    if (key->extended()) {
        scan_pending_ = true;
        pending_scan_ = key->scan;
        return {0, 0};
    }
    if (key->is_control(kCtrlC)) {
        // Ctrl-Break: a caret, the letter C and a line end, then out at once.
        screen.write_text("^C");
        screen.new_line();
        halt(255);
    }
    return {key->ch, key->text};
}

Key Console::read_whole_key() {
    const KeyCode first = read_key();
    // Up arrow: the first call gives 0, the second 72 at once from the held half, making {0, 72,
    // 0}.
    if (first.is_control(0)) return {0, read_key().code, 0};
    return {first.code, 0, first.text};
}

bool Console::key_pressed() {
    if (scan_pending_) return true;
    check_stop();
    return backend_.wait_input(0);
}

bool Console::wait_for_key(int timeout_ms) {
    if (scan_pending_) return true;
    present();
    check_stop();
    bool waiting = backend_.wait_input(timeout_ms);
    // A wait cut short by a stop must throw here, not pass for a timeout.
    check_stop();
    return waiting;
}

void Console::flush_keyboard() {
    while (backend_.take_key()) {
    }
}

std::int32_t Console::clock_ticks() {
    // Multiplied before dividing to keep the fraction of 18.2: 1000 ms gives 18 ticks, 10000 ms
    // gives 182.
    return static_cast<std::int32_t>(backend_.monotonic_ms() * 182 / 10000);
}

void Console::sleep_ms(int ms) {
    present();
    backend_.sleep_ms(ms);
}

int Console::random(int n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(rng_);
}

void Console::randomize() {
    rng_ = std::mt19937(static_cast<std::uint32_t>(backend_.monotonic_ms()));
}

void Console::halt(int status) {
    present();
    throw ProgramExit{status};
}

}  // namespace qv

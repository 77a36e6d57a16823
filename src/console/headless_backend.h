// A backend without a terminal, for tests: keys come from a script, the clock
// is fake and moves only when the program waits, sounds are recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace qv {

// Thrown when the program waits for a key and the script has none left, or
// when the fake clock has run past its limit: the test then inspects the state.
struct ScriptExhausted {};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(DateTime start = {1995, 11, 4, 6, 10, 0, 0, 0});

    // Keys, each available once the fake clock reaches `at_ms` (0: at once).
    void push_key(KeyEvent key, std::int64_t at_ms = 0);
    // A control key (Enter, Esc, Ctrl-C...) or a byte as a keyboard without
    // text would give it.
    void push_char(std::uint8_t ch) { push_key({ch, 0}); }
    void push_scan(std::uint8_t scan) { push_key({0, scan}); }
    // Code page 437 bytes typed as text, one key each: a byte below 32 is its
    // glyph, not a control key.
    void type(std::string_view text);
    // The next key arrives `seconds` after the previous one in the script (or now).
    void push_key_after(KeyEvent key, double seconds);
    std::size_t keys_left() const { return keys_.size(); }

    void request_stop() { stop_ = true; }

    std::int64_t elapsed_ms() const { return now_ms_; }
    const std::vector<int>& sounds() const { return sounds_; }  // hz, 0 for no_sound
    int presents() const { return presents_; }

    void present(const Screen& screen) override;
    bool wait_input(int timeout_ms) override;
    std::optional<KeyEvent> take_key() override;
    DateTime local_time() override;
    std::int64_t monotonic_ms() override { return now_ms_; }
    void sleep_ms(int ms) override;
    void sound(int hz) override { sounds_.push_back(hz); }
    void no_sound() override { sounds_.push_back(0); }
    bool stop_requested() override { return stop_; }
    // The screen model is the whole display: it stays for the test to read.
    void finish(const Screen&, int) override {}

    // Waits past this much fake time with no key end the test.
    std::int64_t time_limit_ms = 3LL * 3600 * 1000;

  private:
    struct TimedKey {
        KeyEvent key;
        std::int64_t at_ms;
    };
    void advance(std::int64_t ms);

    DateTime start_;
    std::int64_t now_ms_ = 0;
    std::deque<TimedKey> keys_;
    std::vector<int> sounds_;
    int presents_ = 0;
    bool stop_ = false;
};

}  // namespace qv

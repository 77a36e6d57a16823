/*
 * Plays a queue of timed keys against a fake clock that moves only through advance, which waits
 * and sleeps call. A wait jumps straight to the time of the next key or to its timeout, so no real
 * time passes. Only the front of the queue is looked at: a key queued behind a later one waits for
 * it.
 */
#include "console/headless_backend.h"

#include <ctime>

#include "text/cp437.h"

namespace qv {

HeadlessBackend::HeadlessBackend(DateTime start) : start_(start) {}

void HeadlessBackend::push_key(KeyEvent key, std::int64_t at_ms) {
    keys_.push_back({key, at_ms});
}

void HeadlessBackend::type(std::string_view text) {
    for (char ch : text) {
        const auto byte = static_cast<std::uint8_t>(ch);
        push_key({byte, 0, cp437_to_unicode(byte)});
    }
}

// With the last queued key at 2000 ms and the clock at 500, a delay of 1.5 s gives 3500; with the
// clock already at 5000, it gives 6500.
void HeadlessBackend::push_key_after(KeyEvent key, double seconds) {
    std::int64_t from = keys_.empty() ? now_ms_ : keys_.back().at_ms;
    if (from < now_ms_) from = now_ms_;
    push_key(key, from + static_cast<std::int64_t>(seconds * 1000));
}

void HeadlessBackend::present(const Screen&) {
    ++presents_;
}

void HeadlessBackend::advance(std::int64_t ms) {
    now_ms_ += ms;
    if (now_ms_ > time_limit_ms) throw ScriptExhausted{};
}

bool HeadlessBackend::wait_input(int timeout_ms) {
    if (!keys_.empty() && keys_.front().at_ms <= now_ms_) return true;
    if (timeout_ms == 0) return false;
    if (keys_.empty()) {
        // No key can ever come, so an unlimited wait would not end.
        if (timeout_ms < 0) throw ScriptExhausted{};
        advance(timeout_ms);
        return false;
    }
    std::int64_t due = keys_.front().at_ms - now_ms_;
    // For a key due in 300 ms, a timeout of 500 moves the clock by 300 and returns true; a timeout
    // of 200 moves it by 200 and returns false.
    if (timeout_ms < 0 || due <= timeout_ms) {
        advance(due);
        return true;
    }
    advance(timeout_ms);
    return false;
}

std::optional<KeyEvent> HeadlessBackend::take_key() {
    if (keys_.empty() || keys_.front().at_ms > now_ms_) return std::nullopt;
    KeyEvent key = keys_.front().key;
    keys_.pop_front();
    return key;
}

void HeadlessBackend::sleep_ms(int ms) {
    if (ms > 0) advance(ms);
}

DateTime HeadlessBackend::local_time() {
    std::tm tm{};
    tm.tm_year = start_.year - 1900;
    tm.tm_mon = start_.month - 1;
    tm.tm_mday = start_.day;
    tm.tm_hour = start_.hour;
    tm.tm_min = start_.minute;
    // The seconds may run far past 59: timegm carries them into minutes, hours and days, and
    // gmtime_r works out the weekday again. Both use UTC, so the machine's time zone has no
    // effect.
    tm.tm_sec = start_.second + static_cast<int>(now_ms_ / 1000);
    tm.tm_isdst = 0;
    std::time_t t = timegm(&tm);
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
            tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>((now_ms_ % 1000) / 10)};
}

}  // namespace qv

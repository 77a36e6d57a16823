// Placeholder until the ncursesw backend lands.
#include "console/terminal/terminal_backend.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace qv {

struct TerminalBackend::Impl {};

TerminalBackend::TerminalBackend() : impl_(std::make_unique<Impl>()) {}
TerminalBackend::~TerminalBackend() = default;

void TerminalBackend::finish(const Screen& screen, int) {
    const Rect w = screen.window();
    int last = w.y1 - 1;
    for (int y = w.y1; y <= w.y2; ++y)
        for (int x = w.x1; x <= w.x2; ++x)
            if (screen.cell(x, y).ch != ' ' && screen.cell(x, y).ch != 0) last = y;
    for (int y = w.y1; y <= last; ++y) {
        std::string line = screen.row_text(y, w.x1, w.x2);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
    }
}
void TerminalBackend::present(const Screen&) {}
bool TerminalBackend::wait_input(int) { return false; }
std::optional<KeyEvent> TerminalBackend::take_key() { return std::nullopt; }
DateTime TerminalBackend::local_time() { return {}; }
std::int64_t TerminalBackend::monotonic_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
void TerminalBackend::sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
void TerminalBackend::sound(int) {}
void TerminalBackend::no_sound() {}
bool TerminalBackend::stop_requested() { return false; }

}  // namespace qv

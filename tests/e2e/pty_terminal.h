// Drives the real program in a pseudo-terminal and reads its screen through
// libvterm, as a user at a terminal would see it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

struct VTerm;
struct VTermScreen;

namespace qv::e2e {

using test::TempFolder;

struct RunOptions {
    std::string binary = QV_BINARY;
    std::vector<std::string> args = {};
    std::filesystem::path folder = {};    // the program's current folder (required)
    std::string term = "xterm-256color";  // empty: TERM unset
    std::string lang = "C.UTF-8";         // empty: LANG unset
    std::optional<std::string> fake_time =
        std::nullopt;  // "2026-12-22 10:00:00", clock running from there
    std::vector<std::pair<std::string, std::string>> extra_env = {};
    int rows = 25, columns = 80;
    bool latin1 = false;  // a terminal that shows each byte as its ISO-8859-1 character
};

enum class Key {
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    home,
    end,
    pgup,
    pgdn,
    up,
    down,
    left,
    right,
    ins,
    del,
    enter,
    esc,
    backspace,
};

// The terminal types the tests run on, and a test name for each.
inline constexpr const char* kTerminalTypes[] = {
    "xterm-256color", "xterm", "screen-256color", "tmux-256color", "linux", "vt220", "vt100"};
std::string terminal_test_name(const char* term);  // "xterm-256color" -> "xterm_256color"

// A key's sequence for a terminal type, from its terminfo entry; empty when
// the entry has none.
std::string key_sequence(const std::string& term, Key key);

// The first child of a process (the program started by a shell), if any yet.
std::optional<pid_t> child_of(pid_t parent);

class PtyTerminal {
  public:
    explicit PtyTerminal(const RunOptions& options);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    void send(std::string_view bytes);
    void press(Key key) { send(key_sequence(term_, key)); }
    void resize(int rows, int columns);
    // Closes our side of the pseudo-terminal, as closing a terminal window does.
    void hang_up();

    // Reads output until the predicate holds or the deadline passes.
    bool wait_for(const std::function<bool()>& predicate, int timeout_ms = 5000);
    bool wait_for_text(std::string_view utf8, int timeout_ms = 5000);
    // The exit status once the program has ended (and its output is read);
    // -signal when killed by a signal; nothing when still running at the deadline.
    std::optional<int> wait_exit(int timeout_ms = 5000);

    // Rows and columns from 1, as the program counts them.
    std::string row_text(int y) const;  // UTF-8, trailing blanks trimmed
    std::string screen_text() const;    // every row, one line each
    std::uint8_t cp437_at(int x, int y) const;
    // The cell's colours as a PC attribute: fg + 16 * bg + 128 if blinking; a
    // base foreground drawn bold counts as bright.
    std::uint8_t attr_at(int x, int y) const;
    bool bold_at(int x, int y) const;
    bool reverse_at(int x, int y) const;
    bool underline_at(int x, int y) const;
    bool alternate_screen() const { return alternate_screen_; }
    bool cursor_visible() const { return cursor_visible_; }

    pid_t pid() const { return pid_; }
    std::size_t bytes_read() const { return bytes_read_; }
    // Feeds whatever the program has written so far, waiting at most timeout_ms.
    void pump(int timeout_ms);

  private:
    static int on_termprop(int prop, void* value, void* self);
    void reap(bool block);

    std::string term_;
    bool latin1_ = false;
    int master_ = -1;
    pid_t pid_ = -1;
    std::optional<int> status_;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool alternate_screen_ = false;
    bool cursor_visible_ = true;
    std::size_t bytes_read_ = 0;
};

}  // namespace qv::e2e

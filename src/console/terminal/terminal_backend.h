// The backend of a real terminal, on ncursesw. Full-screen mode starts at the
// first display; finish() restores the terminal and leaves the program's last
// message readable on the normal screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace qv {

class TerminalBackend : public Backend {
  public:
    TerminalBackend();
    ~TerminalBackend() override;

    // Refuses, with a French message on standard error, an input that is not
    // a terminal and a TERM that is unset, unknown or cannot place the cursor.
    bool usable() override;
    void present(const Screen& screen) override;
    bool wait_input(int timeout_ms) override;
    std::optional<KeyEvent> take_key() override;
    DateTime local_time() override;
    std::int64_t monotonic_ms() override;
    void sleep_ms(int ms) override;
    void sound(int hz) override;
    void no_sound() override;
    // Restores the modes, colours and cursor, then writes the non-blank rows
    // of the screen's active window to standard output; nothing after a
    // refusal, whose reason is on standard error.
    void finish(const Screen& screen, int exit_status) override;
    bool stop_requested() override;

    // UTF-8 text in the terminal's character set, for what is written on
    // standard error after the end.
    std::string for_terminal(std::string_view utf8) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv

// The list screen's commands, keyed by scan code (extended keys) or by
// upper-case character (ordinary keys); registered by the screens that own them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "console/console.h"
#include "screens/state.h"

namespace qv {

using Command = std::function<void(Console&, State&)>;

class CommandTable {
  public:
    void add_scan(std::uint8_t scan_code, Command command) {
        by_scan_[scan_code] = std::move(command);
    }
    void add_char(std::uint8_t ch, Command command) { by_char_[ch] = std::move(command); }
    const Command* for_scan(std::uint8_t scan_code) const { return find(by_scan_, scan_code); }
    const Command* for_char(std::uint8_t ch) const { return find(by_char_, ch); }

    // Replaces every command by wrapper(command): checks run around each one.
    void wrap(const std::function<Command(Command)>& wrapper) {
        for (auto* m : {&by_scan_, &by_char_})
            for (auto& [key, command] : *m) command = wrapper(std::move(command));
    }

  private:
    static const Command* find(const std::map<std::uint8_t, Command>& m, std::uint8_t k) {
        auto it = m.find(k);
        return it == m.end() ? nullptr : &it->second;
    }
    std::map<std::uint8_t, Command> by_scan_, by_char_;
};

}  // namespace qv

// Turns what ncurses reads (bytes and key codes) into PC keys.
#pragma once

#include <cstdint>
#include <optional>

#include "console/backend.h"

namespace qv {

// An ncurses key code (KEY_F(1), KEY_HOME...) or a control byte as the PC key
// it stands for; nothing for keys the program does not know.
std::optional<KeyEvent> decode_key(int ncurses_key);

// Assembles typed UTF-8, byte by byte, into code page 437 characters.
class TypedTextAssembler {
  public:
    // The character completed by this byte, if any. Characters code page 437
    // lacks and malformed sequences give nothing.
    std::optional<std::uint8_t> feed(std::uint8_t byte);
    void reset() { size_ = 0; }

  private:
    char bytes_[4] = {};
    int size_ = 0;
};

// Everything wgetch returns, in order: key codes and bytes.
class KeyDecoder {
  public:
    std::optional<KeyEvent> feed(int wgetch_value);

  private:
    TypedTextAssembler text_;
};

}  // namespace qv

// Turns what ncurses reads (bytes and key codes) into PC keys.
#pragma once

#include <cstdint>
#include <optional>

#include "console/backend.h"
#include "text/locale_charset.h"

namespace qv {

// An ncurses key code (KEY_F(1), KEY_HOME...), a control byte or a printable
// ASCII byte (typed text) as the PC key it stands for; nothing for keys the
// program does not know.
std::optional<KeyEvent> decode_key(int ncurses_key);

// Assembles typed bytes above 127 into characters: UTF-8 sequences, or single
// bytes of the terminal's own character set.
class TypedTextAssembler {
  public:
    TypedTextAssembler() = default;  // UTF-8
    explicit TypedTextAssembler(const HighHalf& single_byte) : single_byte_(single_byte) {}

    // The character completed by this byte, if any; a malformed sequence or a
    // byte the character set leaves undefined gives nothing.
    std::optional<char32_t> feed(std::uint8_t byte);
    void reset() { size_ = 0; }

  private:
    std::optional<HighHalf> single_byte_;
    char bytes_[4] = {};
    int size_ = 0;
};

// Everything wgetch returns, in order: key codes and bytes. Keys are decoded
// first, characters mapped to code page 437 only then, so that a typed
// character is text whatever its byte.
class KeyDecoder {
  public:
    KeyDecoder() = default;
    explicit KeyDecoder(TypedTextAssembler text) : text_(text) {}

    std::optional<KeyEvent> feed(int wgetch_value);

  private:
    TypedTextAssembler text_;
};

}  // namespace qv

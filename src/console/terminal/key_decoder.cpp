/*
 * Turns the values wgetch returns into PC keys along two paths. KeyDecoder::feed passes 0x80..0xFF
 * to its TypedTextAssembler, which keeps an unfinished sequence between calls, and the rest to the
 * stateless decode_key. Values must therefore come in the order read, and an empty result can
 * simply mean that more bytes are needed.
 */
#include "console/terminal/key_decoder.h"

#include <curses.h>

#include <string_view>

#include "console/console.h"
#include "text/cp437.h"

namespace qv {

std::optional<KeyEvent> decode_key(int key) {
    auto extended = [](std::uint8_t code) { return KeyEvent{0, code}; };
    // Function key codes are consecutive: KEY_F(3) becomes scan::f1 + 2. F11 and above match
    // nothing below and give no key.
    if (key >= KEY_F(1) && key <= KEY_F(10))
        return extended(static_cast<std::uint8_t>(scan::f1 + (key - KEY_F(1))));
    switch (key) {
        case KEY_HOME:
        case KEY_FIND:  // ESC [ 1 ~ on terminals whose entry follows the VT220
        case KEY_A1:
            return extended(scan::home);
        case KEY_END:
        case KEY_SELECT:  // ESC [ 4 ~, likewise
        case KEY_C1:
            return extended(scan::end);
        case KEY_PPAGE:
        case KEY_A3:
            return extended(scan::pgup);
        case KEY_NPAGE:
        case KEY_C3:
            return extended(scan::pgdn);
        case KEY_UP:
            return extended(scan::up);
        case KEY_DOWN:
            return extended(scan::down);
        case KEY_LEFT:
            return extended(scan::left);
        case KEY_RIGHT:
            return extended(scan::right);
        case KEY_IC:
            return extended(scan::ins);
        case KEY_DC:
            return extended(scan::del);
        // Tested before the control bytes below, so Ctrl-J (10) is also Enter, and Ctrl-H (8) also
        // Backspace.
        case KEY_ENTER:
        case '\n':
        case '\r':
            return KeyEvent{kEnter, 0};
        case KEY_BACKSPACE:
        case 127:
        case 8:
            return KeyEvent{kBackspace, 0};
        default:
            break;
    }
    if (key >= ' ' && key < 127) return typed_key(static_cast<char32_t>(key));
    if (key >= 0 && key < ' ') return KeyEvent{static_cast<std::uint8_t>(key), 0};
    return std::nullopt;
}

std::optional<char32_t> TypedTextAssembler::feed(std::uint8_t byte) {
    if (single_byte_) {
        if (byte < 0x80) return byte;
        // The table starts at byte 0x80: 0xE9 reads entry 0x69.
        const char32_t c = (*single_byte_)[byte - 0x80];
        if (c == 0) return std::nullopt;
        return c;
    }
    // A lead byte or an ASCII byte in the middle of a sequence starts afresh.
    if (size_ > 0 && (byte & 0xC0) != 0x80) size_ = 0;
    if (size_ == 0 && byte < 0x80) return byte;
    if (size_ == static_cast<int>(sizeof bytes_)) size_ = 0;
    bytes_[size_++] = static_cast<char>(byte);
    char32_t code_point = 0;
    const int used = decode_utf8(std::string_view(bytes_, size_), code_point);
    // Zero keeps the bytes for the next call: for é, C3 gives nothing, then A9 completes U+00E9.
    if (used == 0) return std::nullopt;
    size_ = 0;
    if (used < 0) return std::nullopt;
    return code_point;
}

std::optional<KeyEvent> KeyDecoder::feed(int value) {
    // ncurses key codes start above 0xFF, so this range holds only typed bytes.
    if (value >= 0x80 && value <= 0xFF) {
        const auto c = text_.feed(static_cast<std::uint8_t>(value));
        // C1 controls (U+0080..U+009F) are no text a user types.
        if (!c || *c < 0xA0) return std::nullopt;
        return typed_key(*c);
    }
    text_.reset();  // a key in the middle of a sequence cuts it
    return decode_key(value);
}

}  // namespace qv

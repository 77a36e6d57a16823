/*
 * Copies a text one UTF-8 character at a time, putting a question mark for what a terminal should
 * not receive.
 */
#include "tool/printable.h"

#include "text/cp437.h"

namespace qv {

std::string printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    while (!s.empty()) {
        char32_t c = 0;
        const int len = decode_utf8(s, c);
        if (len <= 0 || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            out += '?';
            // After a bad byte only that byte is skipped, so a valid character right behind it
            // survives.
            s.remove_prefix(len <= 0 ? 1 : static_cast<std::size_t>(len));
            continue;
        }
        out.append(s.substr(0, static_cast<std::size_t>(len)));
        s.remove_prefix(static_cast<std::size_t>(len));
    }
    return out;
}

}  // namespace qv

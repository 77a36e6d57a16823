/*
 * Builds a JSON string byte by byte; bytes from 0x80 up pass unchanged, so the result is valid
 * only if the input is valid UTF-8.
 */
#include "tool/output/json_writer.h"

#include <cstdio>

namespace qv {

std::string json_string(std::string_view utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace qv

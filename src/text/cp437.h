// Code page 437: the single-byte character set of every text the program holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The Unicode code point shown for a code page 437 byte (0 shows as a blank).
char32_t cp437_to_unicode(std::uint8_t byte);

// The byte for a code point, if code page 437 has it.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

// UTF-8 text converted byte by byte; characters code page 437 lacks are dropped.
std::string to_cp437(std::string_view utf8);
std::string to_utf8(std::string_view cp437);

// Appends one code point as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

// Decodes the first code point of a UTF-8 sequence; returns its length in bytes,
// 0 when the sequence is incomplete, or -1 when it is malformed.
int decode_utf8(std::string_view bytes, char32_t& code_point);

// Program texts are written in UTF-8 in the sources and converted once: "Problème"_cp.
inline std::string operator""_cp(const char* text, std::size_t size) {
    return to_cp437(std::string_view(text, size));
}

}  // namespace qv

// The character set of the user's locale, for the bytes a terminal and a
// command line exchange with the programs; the programs' own texts are UTF-8
// (and code page 437 in the files).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The characters of the bytes 0x80..0xFF of a single-byte character set (0
// where the set has none).
using HighHalf = std::array<char32_t, 128>;

// UTF-8, or a set of one byte a character (ISO-8859-1, ISO-8859-15, KOI8-R...).
// The C locale's ASCII counts as UTF-8: over ssh its terminal most often is,
// and every byte of ASCII means the same in both. Other sets of several bytes
// a character are not supported and count as UTF-8 too.
class LocaleCharset {
  public:
    LocaleCharset() = default;  // UTF-8
    // By its iconv name, as nl_langinfo(CODESET) gives it.
    explicit LocaleCharset(const std::string& codeset);
    // The set of LC_CTYPE as the process has set it up.
    static LocaleCharset of_locale();

    bool utf8() const { return !single_byte_; }
    const std::optional<HighHalf>& single_byte() const { return single_byte_; }

    // The byte of a character in a single-byte set, if it has one.
    std::optional<std::uint8_t> byte_of(char32_t c) const;
    // The set's bytes as UTF-8; a byte the set leaves undefined gives U+FFFD.
    std::string to_utf8(std::string_view text) const;
    // UTF-8 in the set's bytes: a character the set lacks takes its closest
    // form, or "?". Bytes that are no UTF-8 (a file name in the set's own
    // bytes) pass as they are.
    std::string from_utf8(std::string_view utf8) const;

  private:
    std::optional<HighHalf> single_byte_;
};

}  // namespace qv

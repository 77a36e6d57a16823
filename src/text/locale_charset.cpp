/*
 * Converts between UTF-8 and the locale's single-byte character set. The constructor has iconv
 * fill a table of the characters for bytes 0x80 to 0xFF, and later conversions use that table
 * without calling iconv again. When the table is absent the set counts as UTF-8, and to_utf8 and
 * from_utf8 return their input unchanged.
 */
#include "text/locale_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>

#include "text/closest_text.h"
#include "text/cp437.h"

namespace qv {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// "ANSI_X3.4-1968" is the name glibc gives to the ASCII of the C locale.
bool counts_as_utf8(const std::string& codeset) {
    return codeset.empty() || codeset == "UTF-8" || codeset == "utf8" ||
           codeset == "ANSI_X3.4-1968" || codeset == "ASCII";
}

// Each byte 0x80..0xFF converted alone; nothing when a byte only begins a
// character (a set of several bytes a character) or iconv knows no such set.
std::optional<HighHalf> read_high_half(const std::string& codeset) {
    // Naming the byte order keeps iconv from writing a byte order mark, so one character is
    // exactly 4 bytes, put together below the same way on any machine.
    const iconv_t cd = iconv_open("UTF-32LE", codeset.c_str());
    // (iconv_t)-1 is how iconv_open fails.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    HighHalf half{};
    bool single = true;
    for (int b = 0x80; b <= 0xFF && single; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char* in_p = &in;
        auto* out_p = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = sizeof out;
        // A call with null buffers returns the descriptor to its initial state, so a byte that
        // failed cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1)) {
            if (errno == EINVAL) single = false;  // an incomplete character: several bytes
            continue;                             // EILSEQ: undefined in the set
        }
        // Only a byte that gives exactly one character is recorded; otherwise its entry keeps the
        // 0 that means undefined.
        if (sizeof out - out_left == 4)
            half[b - 0x80] = char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 |
                             char32_t{out[3]} << 24;
    }
    iconv_close(cd);
    if (!single) return std::nullopt;
    return half;
}

}  // namespace

LocaleCharset::LocaleCharset(const std::string& codeset) {
    if (!counts_as_utf8(codeset)) single_byte_ = read_high_half(codeset);
}

LocaleCharset LocaleCharset::of_locale() {
    const char* codeset = nl_langinfo(CODESET);
    return LocaleCharset(codeset != nullptr ? codeset : "");
}

std::optional<std::uint8_t> LocaleCharset::byte_of(char32_t c) const {
    if (c < 0x80) return static_cast<std::uint8_t>(c);
    if (!single_byte_) return std::nullopt;
    // The search is for c >= 0x80, so it never matches the 0 of an undefined entry. In ISO-8859-1,
    // U+00E9 is found at index 0x69 and gives byte 0xE9.
    for (std::size_t i = 0; i < single_byte_->size(); ++i)
        if ((*single_byte_)[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

std::string LocaleCharset::to_utf8(std::string_view text) const {
    if (!single_byte_) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            const char32_t c = (*single_byte_)[b - 0x80];
            append_utf8(out, c != 0 ? c : kReplacement);
        }
    }
    return out;
}

std::string LocaleCharset::from_utf8(std::string_view utf8) const {
    if (!single_byte_) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t c = 0;
        const int len = decode_utf8(utf8, c);
        if (len <= 0) {
            // Only one byte is passed through before decoding resumes, so valid UTF-8 after it is
            // still converted.
            out += utf8.front();
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(static_cast<std::size_t>(len));
        if (const auto b = byte_of(c)) {
            out += static_cast<char>(*b);
            continue;
        }
        // The closest form is code page 437; its characters as the set has them.
        for (char form_byte : closest_cp437(c)) {
            // The form's bytes are code page 437, so they go through Unicode to reach the locale's
            // set; copied directly, those above 0x7F could show as other characters. The euro sign
            // in ISO-8859-1 has no byte and comes out as "EUR".
            const auto b = byte_of(cp437_to_unicode(static_cast<std::uint8_t>(form_byte)));
            out += b ? static_cast<char>(*b) : '?';
        }
    }
    return out;
}

}  // namespace qv

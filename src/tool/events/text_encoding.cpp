/*
 * Turns the bytes of a file into UTF-8 and tells which encoding they were read in. to_utf8_text,
 * the one entry point, looks for a UTF-16 mark first, then drops a UTF-8 mark, and takes the rest
 * as UTF-8 only if valid_utf8 accepts all of it; otherwise the same bytes go through
 * from_windows1252. The check changes nothing: folds stay in the returned text, even those inside
 * a character.
 */
#include "tool/events/text_encoding.h"

#include "text/cp437.h"

namespace qv {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// 0x80..0x9F of Windows-1252; the five bytes it leaves undefined give U+FFFD.
constexpr char32_t kWindows1252High[32] = {
    0x20AC,       kReplacement, 0x201A, 0x0192, 0x201E, 0x2026,       0x2020, 0x2021,
    0x02C6,       0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018,       0x2019, 0x201C, 0x201D, 0x2022,       0x2013, 0x2014,
    0x02DC,       0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178};

// A line end followed by a blank or a tab: where iCalendar folds a line.
std::size_t fold_at(std::string_view s, std::size_t i) {
    // Counts the bytes to skip for the fold at i, 0 when there is none: "\r\n " gives 3 and "\n\t"
    // gives 2, while a lone carriage return is no line end. The index must lie inside s.
    std::size_t n = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n' ? 2 : s[i] == '\n' ? 1 : 0;
    if (!n || i + n >= s.size() || (s[i + n] != ' ' && s[i + n] != '\t')) return 0;
    return n + 1;
}

std::size_t ascii_run(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && static_cast<unsigned char>(s[n]) < 0x80) ++n;
    return n;
}

// Checked as unfolded: a fold may split a character, and the unfolding
// joins it again.
bool valid_utf8(std::string_view s) {
    std::string joined;
    while (!s.empty()) {
        // Runs of ASCII, most of any calendar, need no decoding.
        s.remove_prefix(ascii_run(s));
        if (s.empty()) break;
        char32_t c = 0;
        int len = decode_utf8(s, c);
        if (len <= 0) {
            // Up to three bytes of a character and what follows the fold.
            const std::size_t at = s.find_first_of("\r\n");
            // A UTF-8 character has at most four bytes, so one cut by a fold shows one to three of
            // them before the line end.
            if (at == std::string_view::npos || at > 3) return false;
            const std::size_t fold = fold_at(s, at);
            if (!fold) return false;
            joined.assign(s.substr(0, at));
            const std::string_view rest = s.substr(at + fold);
            joined.append(rest.substr(0, 4 - at));
            len = decode_utf8(joined, c);
            // The character must reach past the fold. With C3 before it and A9 after, at is 1 and
            // len is 2, so one byte of rest is consumed.
            if (len <= static_cast<int>(at)) return false;
            s = rest.substr(static_cast<std::size_t>(len) - at);
            continue;
        }
        s.remove_prefix(static_cast<std::size_t>(len));
    }
    return true;
}

std::string from_windows1252(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (unsigned char b : s) {
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            // From 0xA0 up, Windows-1252 and Unicode share their numbers.
            append_utf8(out, b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t{b});
        }
    }
    return out;
}

std::string from_utf16(std::string_view s, bool little_endian) {
    std::string out;
    out.reserve(s.size());
    auto unit = [&](std::size_t i) -> char32_t {
        const auto lo = static_cast<unsigned char>(s[little_endian ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(s[little_endian ? i + 1 : i]);
        return char32_t{hi} << 8 | lo;
    };
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < s.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: D83D then DE00 gives 10000 + F400 + 200 = 1F600 in
                // hexadecimal.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // The unit after it was no second half; i stays, so that unit is read on its own
                // next.
                c = kReplacement;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = kReplacement;
        }
        append_utf8(out, c);
    }
    if (s.size() % 2) append_utf8(out, kReplacement);
    return out;
}

}  // namespace

DecodedText to_utf8_text(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE"))
        return {from_utf16(bytes.substr(2), true), SourceEncoding::utf16le};
    if (bytes.starts_with("\xFE\xFF"))
        return {from_utf16(bytes.substr(2), false), SourceEncoding::utf16be};
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (valid_utf8(bytes)) return {std::string(bytes), SourceEncoding::utf8};
    return {from_windows1252(bytes), SourceEncoding::windows1252};
}

}  // namespace qv

/*
 * Reduces Unicode text to code page 437, replacing what the page lacks with a close form.
 * closest_cp437 decides for one character, going from the exact byte through the letter tables and
 * the punctuation list down to "?". closest_cp437_char cuts that form to one byte, and
 * to_cp437_closest applies it along a UTF-8 string while noting whether anything changed. The
 * order of the tests in closest_cp437 matters, as the first match wins.
 */
#include "text/closest_text.h"

#include <array>

#include "text/cp437.h"

namespace qv {
namespace {

// U+00C0..U+00FF, one entry each; "1" to "4" stand for the letter pairs below.
constexpr std::string_view kLatin1 =
    "AAAAAA1CEEEEIIIIDNOOOOOxOUUUUY3s"
    "aaaaaa2ceeeeiiiidnooooo/ouuuuy4y";
// U+0100..U+017F; "5" to "8" stand for the letter pairs below.
constexpr std::string_view kLatinA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIiIi56JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOo78RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

std::string_view letter_pair(char code) {
    // Static, so the views handed out stay valid after the return. The caller passes only '1' to
    // '8', which gives indices 0 to 7.
    static constexpr std::array<std::string_view, 8> pairs = {"AE", "ae", "TH", "th",
                                                              "IJ", "ij", "OE", "oe"};
    return pairs[static_cast<std::size_t>(code - '1')];
}

std::optional<std::string_view> punctuation(char32_t c) {
    switch (c) {
        case U'\u2018':
        case U'\u2019':
        case U'\u201A':
        case U'\u201B':
        case U'\u00B4':
        case U'\u2032':
            return "'";
        case U'\u201C':
        case U'\u201D':
        case U'\u201E':
        case U'\u201F':
        case U'\u2033':
            return "\"";
        case U'\u2010':
        case U'\u2011':
        case U'\u2012':
        case U'\u2013':
        case U'\u2014':
        case U'\u2015':
        case U'\u2212':
            return "-";
        case U'\u2026':
            return "...";
        case U'\u2039':
            return "<";
        case U'\u203A':
            return ">";
        case U'\u20AC':
            return "EUR";
        case U'\u00A9':
            return "(C)";
        case U'\u00AE':
            return "(R)";
        case U'\u2122':
            return "TM";
        default:
            return std::nullopt;
    }
}

bool is_control(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

}  // namespace

std::optional<std::string_view> without_accent(char32_t c) {
    // This range keeps both table indices in bounds: 0 to 63 in kLatin1, 0 to 127 in kLatinA.
    if (c < 0xC0 || c > 0x17F) return std::nullopt;
    // A reference, not a copy: the one-letter view returned below points at this character in the
    // table, and would dangle if it pointed at a local. For U+00E9 the index is 0x29, which holds
    // 'e'; for U+00C6 it is 6, which holds '1' and so gives "AE".
    const char& code = c <= 0xFF ? kLatin1[c - 0xC0] : kLatinA[c - 0x100];
    if (code >= '1' && code <= '8') return letter_pair(code);
    return std::string_view(&code, 1);
}

// One branch per range of characters, even where two ranges get the same form.
// NOLINTBEGIN(bugprone-branch-clone)
std::string closest_cp437(char32_t c) {
    if (is_control(c)) return " ";
    // Before the accent is stripped, so that a letter the code page has keeps it: é stays é, while
    // À, which the page lacks, goes on to become "A".
    if (const auto byte = unicode_to_cp437(c)) return std::string(1, static_cast<char>(*byte));
    if (c >= 0x300 && c < 0x370) return {};  // a combining accent: the letter is already there
    if (const auto plain = without_accent(c)) return std::string(*plain);
    if (c >= 0x2000 && c <= 0x200A) return " ";
    if (c == 0x202F || c == 0x205F) return " ";
    if (c == 0x200B || c == 0xFEFF) return {};  // invisible: nothing to show
    if (const auto text = punctuation(c)) return std::string(*text);
    return "?";
}
// NOLINTEND(bugprone-branch-clone)

std::uint8_t closest_cp437_char(char32_t c) {
    const std::string form = closest_cp437(c);
    if (form.empty()) return ' ';
    // Skips leading punctuation in a longer form: "(C)" gives 'C'. A form with no letter or digit,
    // such as "...", gives its first character.
    for (char ch : form)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
            return static_cast<std::uint8_t>(ch);
    return static_cast<std::uint8_t>(form.front());
}

std::string to_cp437_closest(std::string_view utf8, bool& replaced) {
    std::string out;
    replaced = false;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        // Printable ASCII is kept as it is, and most of any text.
        if (utf8[0] >= 0x20 && utf8[0] < 0x7F) {
            out += utf8[0];
            utf8.remove_prefix(1);
            continue;
        }
        char32_t c = 0;
        const int len = decode_utf8(utf8, c);
        if (len <= 0) {
            // Incomplete and malformed sequences are treated alike: one byte is dropped and
            // decoding starts again at the next, so the loop always advances and a valid character
            // after a bad byte is still found.
            out += '?';
            replaced = true;
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(static_cast<std::size_t>(len));
        const std::string form = closest_cp437(c);
        // A character is kept only if its single byte maps back to the same code point. À gives
        // "A", which maps back to U+0041 and not U+00C0, so it counts as replaced; so does a
        // character whose form is empty or longer than one byte.
        const bool kept = !is_control(c) && form.size() == 1 &&
                          cp437_to_unicode(static_cast<std::uint8_t>(form[0])) == c;
        if (!kept) replaced = true;
        out += form;
    }
    return out;
}

}  // namespace qv

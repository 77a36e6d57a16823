#include "tool/events/import_text.h"

#include <array>
#include <optional>

#include "console/cp437.h"
#include "store/event_record.h"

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

// One branch per range of characters, even where two ranges get the same
// replacement.
// NOLINTBEGIN(bugprone-branch-clone)
void append_spacing_or_punctuation(std::string& out, char32_t c) {
    if (c >= 0x2000 && c <= 0x200A) {
        out += ' ';
    } else if (c == 0x202F || c == 0x205F) {
        out += ' ';
    } else if (c == 0x200B || c == 0xFEFF) {
        // Invisible: nothing to show.
    } else if (const auto text = punctuation(c)) {
        out += *text;
    } else {
        out += '?';
    }
}

// True when the character is kept as it is.
bool append_closest(std::string& out, char32_t c) {
    if (const auto byte = c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) ? unicode_to_cp437(c)
                                                                             : std::nullopt) {
        out += static_cast<char>(*byte);
        return true;
    }
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
        out += ' ';
    } else if (c >= 0x300 && c < 0x370) {
        // A combining accent: the letter before it is already written.
    } else if (const auto plain = without_accent(c)) {
        out += *plain;
    } else {
        append_spacing_or_punctuation(out, c);
    }
    return false;
}
// NOLINTEND(bugprone-branch-clone)

}  // namespace

std::optional<std::string_view> without_accent(char32_t c) {
    if (c < 0xC0 || c > 0x17F) return std::nullopt;
    const char& code = c <= 0xFF ? kLatin1[c - 0xC0] : kLatinA[c - 0x100];
    if (code >= '1' && code <= '8') return letter_pair(code);
    return std::string_view(&code, 1);
}

std::string to_cp437_closest(std::string_view utf8, bool& replaced) {
    std::string out;
    replaced = false;
    while (!utf8.empty()) {
        char32_t c = 0;
        const int len = decode_utf8(utf8, c);
        if (len <= 0) {
            out += '?';
            replaced = true;
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(static_cast<std::size_t>(len));
        if (!append_closest(out, c)) replaced = true;
    }
    return out;
}

std::string fit_event_text(std::string_view cp437, bool& cut) {
    cut = false;
    const auto first = cp437.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    cp437.remove_prefix(first);
    cp437.remove_suffix(cp437.size() - 1 - cp437.find_last_not_of(' '));
    cut = cp437.size() > kTextWidth;
    std::string out(cp437.substr(0, kTextWidth));
    // Cutting may leave blanks at the end.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace qv

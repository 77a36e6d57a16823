#include "tool/planner/text_measure.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "text/cp437.h"
#include "tool/planner/font_advances.h"

namespace qv {
namespace {

constexpr int kWidest = 2048;  // a character the table lacks: as wide as can be

double advance_em(char32_t c) {
    const auto* at =
        std::lower_bound(std::begin(kFontAdvances), std::end(kFontAdvances), c,
                         [](const auto& entry, char32_t v) { return entry.first < v; });
    const int units = at != std::end(kFontAdvances) && at->first == c ? at->second : kWidest;
    return units / kFontUnitsPerEm;
}

template <typename Each>
void each_character(std::string_view utf8, Each each) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const int n = decode_utf8(utf8.substr(at), c);
        at += n > 0 ? static_cast<std::size_t>(n) : 1;
        each(n > 0 ? c : U'?');
    }
}

}  // namespace

double text_width_em(std::string_view utf8) {
    double width = 0;
    each_character(utf8, [&](char32_t c) { width += advance_em(c); });
    return width;
}

int wrapped_lines(std::string_view utf8, double width) {
    int lines = 1;
    double line = 0;  // the width taken on the current line, up to the last blank
    double word = 0;  // the word being read
    const double blank = advance_em(U' ');
    const auto end_word = [&] {
        if (line > 0 && line + word > width) {
            ++lines;
            line = 0;
        }
        // A word wider than a line is broken between its characters.
        for (; word > width; word -= width) ++lines;
        line += word;
        word = 0;
    };
    each_character(utf8, [&](char32_t c) {
        if (c != U' ') {
            word += advance_em(c);
            return;
        }
        end_word();
        line += blank;  // a blank at a line's end takes no room on the next
    });
    end_word();
    return lines;
}

}  // namespace qv

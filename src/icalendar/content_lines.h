// iCalendar's content lines: unfolded, split into name, parameters and value.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// A logical line longer than this is left out before anything is parsed.
inline constexpr std::size_t kMaxContentLine = 1 << 20;

// Views into the text (or into the unfolded copy of a folded line), valid
// during the call that receives them.
struct ContentLine {
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string_view>> params;  // quotes removed
    std::string_view value;
    int line = 0;  // the physical line where it begins, from 1
    // Longer than kMaxContentLine: only its name is kept (empty when it has
    // none readable), no parameters and no value.
    bool too_long = false;

    // Names compare without regard to case.
    bool is(std::string_view wanted) const;
    // The parameter's value, or nothing.
    std::optional<std::string_view> param(std::string_view wanted) const;
};

// Calls `take` with each content line in order. Lines end with CR LF or LF
// alone; a line beginning with a blank or a tab continues the one before.
// Blank lines, and lines that are not "name[;params]:value", are skipped;
// lines too long to be kept are given with `too_long` set.
void for_each_content_line(std::string_view text,
                           const std::function<void(const ContentLine&)>& take);

bool equal_nocase(std::string_view a, std::string_view b);

// TEXT values: "\\n" and "\\N" become line ends, "\\," "\\;" "\\\\" the character.
std::string unescaped_text(std::string_view value);

}  // namespace qv

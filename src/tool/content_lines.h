// iCalendar's content lines: unfolded, split into name, parameters and value.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

// A logical line longer than this is refused before anything is parsed.
inline constexpr std::size_t kMaxContentLine = 1 << 20;

struct ContentLine {
    std::string name;                                         // upper case
    std::vector<std::pair<std::string, std::string>> params;  // names upper case, unquoted
    std::string value;
    int line = 0;  // the physical line where it begins, from 1

    // The parameter's value, or nullptr.
    const std::string* param(std::string_view name) const;
};

struct ContentLineError {
    int line = 0;
    std::string what;
};

// Lines end with CR LF or LF alone; a line beginning with a blank or a tab
// continues the one before. Blank lines, and lines that are not
// "name[;params]:value", are skipped.
std::variant<std::vector<ContentLine>, ContentLineError> content_lines(std::string_view text);

// TEXT values: "\\n" and "\\N" become line ends, "\\," "\\;" "\\\\" the character.
std::string unescaped_text(std::string_view value);

}  // namespace qv

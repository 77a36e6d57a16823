/*
 * Turns raw calendar text into ContentLine entries in two stages. content_lines gathers physical
 * lines into one logical line, joining continuations, and when the next line starts it hands the
 * finished one to split, which cuts it into name, parameters and value. Values stay escaped at
 * this stage; unescaped_text is a separate step for the caller. Malformed lines are dropped, but
 * an oversized one ends the parse with an error.
 */
#include "tool/content_lines.h"

#include <algorithm>

namespace qv {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    // Only ASCII letters change, so the bytes of UTF-8 characters pass through intact, whatever
    // the locale.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    return out;
}

// name *(";" param) ":" value; quoted parameter values may hold ":" and ";".
bool split(const std::string& logical, ContentLine& out) {
    std::size_t i = logical.find_first_of(";:");
    if (i == std::string::npos || i == 0) return false;
    out.name = upper(std::string_view(logical).substr(0, i));
    // At the top of each turn i stands on the delimiter just reached: ";" opens another parameter,
    // ":" ends the loop. DTSTART;TZID="a:b":20240309 gives the parameter TZID with a:b, then the
    // value 20240309, as the quoted colon is skipped.
    while (logical[i] == ';') {
        const std::size_t eq = logical.find('=', i + 1);
        if (eq == std::string::npos) return false;
        std::string name = upper(std::string_view(logical).substr(i + 1, eq - i - 1));
        std::string value;
        std::size_t j = eq + 1;
        // A list of values is joined again with commas: X=a,"b" is stored as a,b. With the quotes
        // gone, a comma from inside them looks the same as a separator.
        for (;;) {
            if (j < logical.size() && logical[j] == '"') {
                const std::size_t close = logical.find('"', j + 1);
                if (close == std::string::npos) return false;
                value.append(logical, j + 1, close - j - 1);
                j = close + 1;
            } else {
                const std::size_t end = logical.find_first_of(",;:", j);
                if (end == std::string::npos) return false;
                value.append(logical, j, end - j);
                j = end;
            }
            // Reached when the text stops right after a closing quote, with no ":" to begin the
            // value.
            if (j >= logical.size()) return false;
            if (logical[j] != ',') break;
            value += ',';
            ++j;
        }
        out.params.emplace_back(std::move(name), std::move(value));
        i = j;
        // Rejects characters stuck to a closing quote, as in X="a"b:c.
        if (logical[i] != ';' && logical[i] != ':') return false;
    }
    out.value = logical.substr(i + 1);
    return true;
}

}  // namespace

// The comparison is exact, so the name must be asked for in upper case. The first of several equal
// names wins, and the pointer is good only while params stays unchanged.
const std::string* ContentLine::param(std::string_view wanted) const {
    for (const auto& [name, value] : params) {
        if (name == wanted) return &value;
    }
    return nullptr;
}

std::variant<std::vector<ContentLine>, ContentLineError> content_lines(std::string_view text) {
    std::vector<ContentLine> out;
    std::string logical;
    int logical_line = 0, line = 0;
    // A line that is not "name:value" is left out, as calendar programs do.
    auto flush = [&] {
        ContentLine cl;
        cl.line = logical_line;
        if (!logical.empty() && split(logical, cl)) out.push_back(std::move(cl));
        // Cleared even when split refused the line, or the next one would be appended to it.
        logical.clear();
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view physical = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        if (physical.ends_with('\r')) physical.remove_suffix(1);
        const bool continues = !physical.empty() && (physical[0] == ' ' || physical[0] == '\t');
        // With nothing gathered yet, as after a blank line, there is nothing to continue and the
        // line starts afresh, its leading blank kept.
        if (continues && !logical.empty()) {
            physical.remove_prefix(1);
        } else {
            flush();
            logical_line = line;
        }
        // Checked before appending, so the joined line never grows past the limit, however many
        // pieces it comes in.
        if (logical.size() + physical.size() > kMaxContentLine)
            return ContentLineError{logical_line, "ligne de plus de 1 Mio (1 048 576 octets)"};
        logical.append(physical);
    }
    // The last logical line has no successor to push it out.
    flush();
    return out;
}

std::string unescaped_text(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        // Both characters are consumed together, so an escaped backslash followed by n gives a
        // backslash and an n, not a line end.
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

}  // namespace qv

/*
 * Cuts an iCalendar text into logical lines in one pass and hands those that parse to a callback.
 * for_each_content_line() joins folded physical lines, then split() takes the result apart with
 * values_end() and unquoted(), refilling one ContentLine for each call. Its fields are views into
 * the text or into a buffer that later folded lines overwrite, so a callback that keeps something
 * must copy it. Backslash escapes stay in the value until a caller passes it to unescaped_text().
 */
#include "tool/icalendar/content_lines.h"

namespace qv {
namespace {

// Where a parameter's values starting at `j` end: at the ";" or ":" after
// them, quoted values skipped whole; npos when the line ends first or the
// values are not well formed.
std::size_t values_end(std::string_view logical, std::size_t j) {
    // A pass steps over one value and the comma after it: for x,"b:c":v it passes x, then the
    // quoted part with its colon, and stops at the last colon.
    for (;;) {
        if (j < logical.size() && logical[j] == '"') {
            j = logical.find('"', j + 1);
            if (j == std::string_view::npos) return j;
            ++j;
        } else {
            j = logical.find_first_of(",;:", j);
            if (j == std::string_view::npos) return j;
        }
        if (j >= logical.size()) return std::string_view::npos;
        if (logical[j] == ';' || logical[j] == ':') return j;
        if (logical[j] != ',') return std::string_view::npos;  // text after a closing quote
        ++j;
    }
}

// One quoted value loses its quotes.
std::string_view unquoted(std::string_view value) {
    // The second quote must be the last character: "a,b" is unwrapped, while "a","b" also begins
    // and ends with a quote but stays as written.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
        value.find('"', 1) == value.size() - 1)
        return value.substr(1, value.size() - 2);
    return value;
}

// name *(";" param) ":" value; quoted parameter values may hold ":" ";" ",".
// A parameter of several values keeps them as written, quotes and all, unless
// it is one quoted value.
bool split(std::string_view logical, ContentLine& out) {
    std::size_t i = logical.find_first_of(";:");
    if (i == std::string_view::npos || i == 0) return false;
    out.name = logical.substr(0, i);
    // values_end() gives the place of a ";" or ":", so logical[i] stays in range and the loop ends
    // at the colon before the value.
    while (logical[i] == ';') {
        const std::size_t eq = logical.find('=', i + 1);
        if (eq == std::string_view::npos) return false;
        const std::size_t j = values_end(logical, eq + 1);
        if (j == std::string_view::npos) return false;
        out.params.emplace_back(logical.substr(i + 1, eq - i - 1),
                                unquoted(logical.substr(eq + 1, j - eq - 1)));
        i = j;
    }
    out.value = logical.substr(i + 1);
    return true;
}

}  // namespace

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

bool ContentLine::is(std::string_view wanted) const {
    return equal_nocase(name, wanted);
}

std::optional<std::string_view> ContentLine::param(std::string_view wanted) const {
    for (const auto& [n, v] : params) {
        if (equal_nocase(n, wanted)) return v;
    }
    return std::nullopt;
}

std::optional<ContentLineError> for_each_content_line(
    std::string_view text, const std::function<void(const ContentLine&)>& take) {
    ContentLine cl;
    std::string unfolded;  // only for lines that continue on the next ones
    std::string_view logical;
    bool folded = false;
    int logical_line = 0, line = 0;
    auto flush = [&] {
        const std::string_view whole = folded ? std::string_view(unfolded) : logical;
        cl.params.clear();
        cl.line = logical_line;
        if (!whole.empty() && split(whole, cl)) take(cl);
        logical = {};
        folded = false;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view physical = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        if (!physical.empty() && physical.back() == '\r') physical.remove_suffix(1);
        const bool continues = !physical.empty() && (physical[0] == ' ' || physical[0] == '\t');
        // A blank-led line with nothing before it to continue starts a logical line of its own.
        if (continues && !logical.empty()) {
            physical.remove_prefix(1);
            if (!folded) {
                // The first continuation copies the line out of the text; a line that is not
                // folded costs no copy.
                unfolded.assign(logical);
                folded = true;
            }
            unfolded.append(physical);
            // append() may have moved the buffer, so the view is taken again.
            logical = unfolded;
        } else {
            flush();
            logical_line = line;
            logical = physical;
        }
        // Tested while the line grows and before flush(), so an overlong line never reaches take,
        // though the lines before it already have.
        if (logical.size() > kMaxContentLine)
            return ContentLineError{logical_line, "ligne de plus de 1 Mio (1 048 576 octets)"};
    }
    flush();
    return std::nullopt;
}

std::string unescaped_text(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

}  // namespace qv

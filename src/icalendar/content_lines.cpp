#include "icalendar/content_lines.h"

namespace qv {
namespace {

// Where a parameter's values starting at `j` end: at the ";" or ":" after
// them, quoted values skipped whole; npos when the line ends first or the
// values are not well formed.
std::size_t values_end(std::string_view logical, std::size_t j) {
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

namespace {

// Physical lines joined into logical ones; a line past the limit keeps only
// its name, so that a hostile fold cannot take the memory.
class Unfolder {
  public:
    explicit Unfolder(const std::function<void(const ContentLine&)>& take) : take_(take) {}

    void physical(std::string_view line, int number) {
        const bool continues = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        if (!continues || logical_.empty()) {
            flush();
            first_line_ = number;
            logical_ = line;
        } else if (!too_long_) {
            line.remove_prefix(1);
            if (!folded_) unfolded_.assign(logical_);
            folded_ = true;
            unfolded_.append(line);
            logical_ = unfolded_;
        }
        if (!too_long_ && logical_.size() > kMaxContentLine) cut();
    }

    void flush() {
        ContentLine& cl = line_;  // its parameters' room is used again
        cl.params.clear();
        cl.line = first_line_;
        cl.too_long = too_long_;
        if (too_long_) {
            cl.name = long_name_;
            cl.value = {};
            take_(cl);
        } else if (!logical_.empty() && split(logical_, cl)) {
            take_(cl);
        }
        logical_ = {};
        folded_ = too_long_ = false;
    }

  private:
    void cut() {
        const std::size_t end = logical_.find_first_of(";:");
        long_name_.assign(end <= 256 ? logical_.substr(0, end) : std::string_view());
        too_long_ = true;
        unfolded_.clear();
        unfolded_.shrink_to_fit();
        logical_ = long_name_;  // not empty: the continuations still belong to it
        if (logical_.empty()) logical_ = " ";
    }

    const std::function<void(const ContentLine&)>& take_;
    ContentLine line_;
    std::string unfolded_;  // only for lines that continue on the next ones
    std::string long_name_;
    std::string_view logical_;
    bool folded_ = false, too_long_ = false;
    int first_line_ = 0;
};

}  // namespace

void for_each_content_line(std::string_view text,
                           const std::function<void(const ContentLine&)>& take) {
    Unfolder unfolder(take);
    int line = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view physical = text.substr(pos, end - pos);
        pos = end + 1;
        if (!physical.empty() && physical.back() == '\r') physical.remove_suffix(1);
        unfolder.physical(physical, ++line);
    }
    unfolder.flush();
}

std::string unescaped_text(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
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

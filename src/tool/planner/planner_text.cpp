#include "tool/planner/planner_text.h"

#include <algorithm>
#include <cstdio>

#include "text/closest_text.h"
#include "text/cp437.h"
#include "tool/output/event_output.h"
#include "tool/planner/planner_labels.h"
#include "tool/printable.h"

namespace qv {
namespace {

constexpr int kCell = 10;     // columns inside a cell: 7 cells and 8 rules make 78
constexpr int kMaxLines = 4;  // event lines of a day, the last one "+N" when more
constexpr const char* kReset = "\x1b[0m";

// The characters of the frame: corners and joints top, middle and bottom,
// left to right.
struct Frame {
    const char* across;
    const char* down;
    const char* joints[3][3];
    const char* cut;  // ends a text cut to its cell
};
constexpr Frame kBoxFrame{"─", "│", {{"┌", "┬", "┐"}, {"├", "┼", "┤"}, {"└", "┴", "┘"}}, "…"};
// For a locale's set of one byte a character, which has no box drawing.
constexpr Frame kAsciiFrame{"-", "|", {{"+", "+", "+"}, {"+", "+", "+"}, {"+", "+", "+"}}, "~"};
enum Row { top, middle, bottom };

struct Grid {
    const Frame& frame;
    const LocaleCharset& set;
    bool colour;
};

// Where each character of a UTF-8 text begins: one column each, as the
// diary's characters all take one.
std::vector<std::size_t> character_starts(const std::string& utf8) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const int n = decode_utf8(std::string_view(utf8).substr(at), c);
        starts.push_back(at);
        at += n > 0 ? static_cast<std::size_t>(n) : 1;
    }
    return starts;
}

// Each character the locale's set lacks becomes one it has, so that the
// columns stay where they are once the output is converted to it.
std::string in_set(const std::string& utf8, const LocaleCharset& set) {
    if (set.utf8()) return utf8;
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const int n = decode_utf8(std::string_view(utf8).substr(at), c);
        at += n > 0 ? static_cast<std::size_t>(n) : 1;
        if (n <= 0) c = U'?';
        if (c >= 0x80 && !set.byte_of(c)) c = cp437_to_unicode(closest_cp437_char(c));
        if (c >= 0x80 && !set.byte_of(c)) c = U'?';
        append_utf8(out, c);
    }
    return out;
}

// The text in exactly `width` columns: cut or padded with blanks.
std::string fitted(const std::string& utf8, int width, const Grid& g) {
    const std::string text = in_set(utf8, g.set);
    const std::vector<std::size_t> starts = character_starts(text);
    const int columns = static_cast<int>(starts.size());
    if (columns > width)
        return text.substr(0, starts[static_cast<std::size_t>(width - 1)]) + g.frame.cut;
    return text + std::string(static_cast<std::size_t>(width - columns), ' ');
}

std::string centred(const std::string& utf8, int width, const Grid& g) {
    const std::string text = in_set(utf8, g.set);
    const int columns = static_cast<int>(character_starts(text).size());
    return std::string(static_cast<std::size_t>(std::max(0, (width - columns) / 2)), ' ') + text;
}

std::string rule(Row row, const Grid& g) {
    const auto& joints = g.frame.joints[row];
    std::string line = joints[0];
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < kCell; ++j) line += g.frame.across;
        line += i < 6 ? joints[1] : joints[2];
    }
    return line + "\n";
}

// What a day shows on its event line `line`: an event, "+N" or nothing.
std::string event_cell(const PlannerDay* day, int line, int lines, const Grid& g) {
    if (!day) return std::string(kCell, ' ');
    const int count = static_cast<int>(day->events.size());
    const bool overflow = count > lines;
    if (overflow && line == lines - 1)
        return fitted(more_label(static_cast<std::size_t>(count - (lines - 1))), kCell, g);
    if (line >= count) return std::string(kCell, ' ');
    const PlannerEvent& e = day->events[static_cast<std::size_t>(line)];
    std::string text = fitted(printable(e.text), kCell, g);
    if (!g.colour || !e.urgency) return text;
    return urgency_colour(*e.urgency) + text + kReset;
}

std::string date_cell(const PlannerDay* day, const Grid& g) {
    if (!day) return std::string(kCell, ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, day->today ? "[%2d]" : " %2d ", day->date.day);
    std::string text = fitted(buf, kCell, g);
    return g.colour && day->today ? "\x1b[7m" + text + kReset : text;
}

std::string week_rows(const std::vector<const PlannerDay*>& week, const Grid& g) {
    int lines = 1;
    for (const PlannerDay* day : week) {
        if (day) lines = std::max(lines, static_cast<int>(day->events.size()));
    }
    lines = std::min(lines, kMaxLines);
    std::string out = g.frame.down;
    for (const PlannerDay* day : week) out += date_cell(day, g) + g.frame.down;
    out += "\n";
    for (int line = 0; line < lines; ++line) {
        out += g.frame.down;
        for (const PlannerDay* day : week) out += event_cell(day, line, lines, g) + g.frame.down;
        out += "\n";
    }
    return out;
}

std::string month_grid(const PlannerMonth& month, const Grid& g) {
    std::string out =
        centred(std::string(french_month_name(month.month)) + " " + std::to_string(month.year), 78,
                g) +
        "\n" + rule(top, g) + g.frame.down;
    for (int d = 0; d < 7; ++d) out += fitted(french_day_name(d), kCell, g) + g.frame.down;
    out += "\n";
    std::vector<const PlannerDay*> week(7, nullptr);
    for (const PlannerDay& day : month.days) {
        week[static_cast<std::size_t>(day.weekday)] = &day;
        if (day.weekday == 6 || &day == &month.days.back()) {
            out += rule(middle, g) + week_rows(week, g);
            week.assign(7, nullptr);
        }
    }
    return out + rule(bottom, g);
}

}  // namespace

std::string planner_text(const Planner& planner, bool colour, const LocaleCharset& set) {
    const Grid grid{set.utf8() ? kBoxFrame : kAsciiFrame, set, colour};
    std::string out;
    for (const PlannerMonth& month : planner.months) {
        if (!out.empty()) out += "\n";
        out += month_grid(month, grid);
    }
    return out;
}

}  // namespace qv

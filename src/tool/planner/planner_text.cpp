#include "tool/planner/planner_text.h"

#include <algorithm>
#include <cstdio>

#include "store/cp437.h"
#include "tool/output/event_output.h"
#include "tool/output/printable.h"

namespace qv {
namespace {

constexpr int kCell = 10;     // columns inside a cell: 7 cells and 8 rules make 78
constexpr int kMaxLines = 4;  // event lines of a day, the last one "+N" when more
constexpr const char* kReset = "\x1b[0m";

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

// The text in exactly `width` columns: cut with "…" or padded with blanks.
std::string fitted(const std::string& utf8, int width) {
    const std::vector<std::size_t> starts = character_starts(utf8);
    const int columns = static_cast<int>(starts.size());
    if (columns > width) return utf8.substr(0, starts[static_cast<std::size_t>(width - 1)]) + "…";
    return utf8 + std::string(static_cast<std::size_t>(width - columns), ' ');
}

std::string centred(const std::string& utf8, int width) {
    const int columns = static_cast<int>(character_starts(utf8).size());
    return std::string(static_cast<std::size_t>(std::max(0, (width - columns) / 2)), ' ') + utf8;
}

std::string rule(const char* left, const char* middle, const char* right) {
    std::string line = left;
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < kCell; ++j) line += "─";
        line += i < 6 ? middle : right;
    }
    return line + "\n";
}

// What a day shows on its event line `line`: an event, "+N" or nothing.
std::string event_cell(const PlannerDay* day, int line, int lines, bool colour) {
    if (!day) return std::string(kCell, ' ');
    const int count = static_cast<int>(day->events.size());
    const bool overflow = count > lines;
    if (overflow && line == lines - 1)
        return fitted(more_label(static_cast<std::size_t>(count - (lines - 1))), kCell);
    if (line >= count) return std::string(kCell, ' ');
    const PlannerEvent& e = day->events[static_cast<std::size_t>(line)];
    std::string text = fitted(printable(e.text), kCell);
    if (!colour || !e.urgency) return text;
    return urgency_colour(*e.urgency) + text + kReset;
}

std::string date_cell(const PlannerDay* day, bool colour) {
    if (!day) return std::string(kCell, ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, day->today ? "[%2d]" : " %2d ", day->date.day);
    std::string text = fitted(buf, kCell);
    return colour && day->today ? "\x1b[7m" + text + kReset : text;
}

std::string week_rows(const std::vector<const PlannerDay*>& week, bool colour) {
    int lines = 1;
    for (const PlannerDay* day : week) {
        if (day) lines = std::max(lines, static_cast<int>(day->events.size()));
    }
    lines = std::min(lines, kMaxLines);
    std::string out = "│";
    for (const PlannerDay* day : week) out += date_cell(day, colour) + "│";
    out += "\n";
    for (int line = 0; line < lines; ++line) {
        out += "│";
        for (const PlannerDay* day : week) out += event_cell(day, line, lines, colour) + "│";
        out += "\n";
    }
    return out;
}

std::string month_grid(const PlannerMonth& month, bool colour) {
    const std::string title =
        centred(std::string(french_month_name(month.month)) + " " + std::to_string(month.year), 78);
    std::string out = title + "\n" + rule("┌", "┬", "┐") + "│";
    for (int d = 0; d < 7; ++d) out += fitted(french_day_name(d), kCell) + "│";
    out += "\n";
    std::vector<const PlannerDay*> week(7, nullptr);
    for (const PlannerDay& day : month.days) {
        week[static_cast<std::size_t>(day.weekday)] = &day;
        if (day.weekday == 6 || &day == &month.days.back()) {
            out += rule("├", "┼", "┤") + week_rows(week, colour);
            week.assign(7, nullptr);
        }
    }
    return out + rule("└", "┴", "┘");
}

}  // namespace

std::string planner_text(const Planner& planner, bool colour) {
    std::string out;
    for (const PlannerMonth& month : planner.months) {
        if (!out.empty()) out += "\n";
        out += month_grid(month, colour);
    }
    return out;
}

}  // namespace qv

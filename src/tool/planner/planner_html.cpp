/*
 * Writes the planning as one HTML page with its style inside, built by joining strings. A whole
 * year becomes a single table with months as columns; otherwise each month is a section with a
 * table of weeks. Both kinds of cell start with cell_open and list their events through events_of,
 * and both pages gather the marks of their days in a PageMarks so that the key names only those in
 * use. Texts of events and holidays are escaped where they enter the markup.
 */
#include "tool/planner/planner_html.h"

#include "tool/events/date_text.h"
#include "tool/output/markup.h"
#include "tool/planner/html_layout.h"
#include "tool/planner/html_style.h"
#include "tool/planner/planner_labels.h"

namespace qv {
namespace {

// Indexed by the value of the mark, so the names must stay in the order of the Mark enumerators,
// and a new mark needs a name here.
const char* mark_class(Mark mark) {
    static constexpr const char* classes[kMarkCount] = {"we",      "hol",   "feast", "now",
                                                        "overdue", "today", "coming"};
    return classes[static_cast<std::size_t>(mark)];
}

// Changes the first letter only, which must be an unaccented capital: "Lundi" gives "lundi". An
// empty name is not allowed for.
std::string lower_case(const char* name) {
    std::string s = name;
    s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

std::string header(const Planner& planner, const std::string& title) {
    return "<header><h1>" + markup_escaped(title) + "</h1><div class=\"made\">établi le " +
           two_digit_date(planner.made) + "</div></header>\n";
}

// The marks the page uses, each shown as on the page.
std::string key(const PageMarks& marks) {
    std::string out = "<ul class=\"key\" aria-label=\"Légende\">";
    for (std::size_t i = 0; i < kMarkCount; ++i) {
        if (!marks.used[i]) continue;
        const Mark m = static_cast<Mark>(i);
        out += std::string("<li><span class=\"sw ") + mark_class(m) + "\"></span>" + mark_name(m) +
               "</li>";
    }
    return out + "</ul>\n";
}

// Returns the opening tag alone; the caller closes the cell.
std::string cell_open(const PlannerDay& day) {
    // A feast takes precedence over a weekend, so a cell never carries both classes. The others
    // add up: a holiday on a Monday that is also today gives "hol now mon".
    std::string c = day.feast ? "feast" : day.weekend ? "we" : "";
    const auto add = [&c](const char* name) { c += c.empty() ? name : std::string(" ") + name; };
    if (!day.holiday.empty()) add("hol");
    if (day.today) add("now");
    if (day.weekday == 0) add("mon");
    std::string out = "<td data-date=\"" + iso_date(day.date) + "\"";
    if (!c.empty()) out += " class=\"" + c + "\"";
    if (day.today) out += " aria-current=\"date\"";
    return out + ">";
}

// An event; its state in words too, for a screen reader. `hidden`: printed
// only as part of "+N".
std::string event_div(const PlannerEvent& e, bool hidden, const std::string& font_size) {
    std::string out = "<div class=\"e";
    if (e.urgency) out += std::string(" ") + mark_class(mark_of(*e.urgency));
    if (hidden) out += " x";
    out += "\"";
    if (!font_size.empty()) out += " style=\"font-size:" + font_size + "\"";
    out += " title=\"" + markup_escaped(e.text) + "\">";
    if (e.urgency)
        out += std::string("<span class=\"sr\">") + mark_name(mark_of(*e.urgency)) + " : </span>";
    return out + markup_escaped(e.text) + "</div>";
}

// The events, those past `shown` printed as "+N" whose title lists them.
std::string events_of(const PlannerDay& day, std::size_t shown, const std::string& font_size) {
    std::string out, rest;
    for (std::size_t i = 0; i < day.events.size(); ++i) {
        // Every event is written, even those past `shown`, which are only flagged as hidden. With
        // five events and `shown` at 3, the last two are flagged, their texts go into `rest`, and
        // the label counts 2.
        out += event_div(day.events[i], i >= shown, font_size);
        if (i >= shown) rest += (rest.empty() ? "" : "\n") + day.events[i].text;
    }
    // Hidden from screen readers, as the events it counts are in the cell already.
    if (shown < day.events.size())
        out += "<div class=\"more\" aria-hidden=\"true\" title=\"" + markup_escaped(rest) + "\"" +
               (font_size.empty() ? "" : " style=\"font-size:" + font_size + "\"") + ">" +
               more_label(day.events.size() - shown) + "</div>";
    return out;
}

// The cell's colour says nothing to a screen reader, so the holiday is also given in words; a
// working day adds nothing.
std::string holiday_words(const PlannerDay& day) {
    return day.holiday.empty()
               ? ""
               : "<span class=\"sr\">, férié : " + markup_escaped(day.holiday) + "</span>";
}

std::string year_cell(const PlannerDay& day) {
    std::string out = cell_open(day) + "<div class=\"c\"><div class=\"n\"";
    if (!day.holiday.empty()) out += " title=\"" + markup_escaped(day.holiday) + "\"";
    out += "><b>" + std::to_string(day.date.day) + "</b><abbr title=\"" +
           lower_case(french_day_name(day.weekday)) + "\">" + french_day_letters(day.weekday) +
           "</abbr>" + holiday_words(day) + "</div><div class=\"l\">" +
           events_of(day, year_cell_shown(day), "") + "</div>";
    if (day.weekday == 0) out += "<span class=\"w\">" + week_label(day.date) + "</span>";
    return out + "</div></td>";
}

std::string year_page(const Planner& planner) {
    const std::string title = "Planning " + std::to_string(planner.period.first_year);
    std::string out = header(planner, title) + "<table><caption>" + title +
                      " : un jour par case, les mois en colonnes</caption><tr>";
    PageMarks marks;
    for (const PlannerMonth& month : planner.months) {
        out += std::string("<th scope=\"col\">") + french_month_name(month.month) + "</th>";
        // The key comes after the table but needs the marks of the whole year, so they are
        // gathered here while the column heads are written.
        for (const PlannerDay& day : month.days) marks.add(day);
    }
    out += "</tr>\n";
    // HTML tables are written row by row, so the outer loop runs over the days and the inner one
    // over the months. A month too short for the row gets an empty cell, as February does on the
    // 30th, which keeps the later months in their columns.
    for (std::size_t d = 0; d < 31; ++d) {
        out += "<tr>";
        for (const PlannerMonth& month : planner.months)
            out += d < month.days.size() ? year_cell(month.days[d]) : "<td class=\"none\"></td>";
        out += "</tr>\n";
    }
    return out + "</table>\n" + key(marks);
}

std::string month_cell(const PlannerDay& day, double row) {
    // The row's height decides both how many events are shown and their font size, so the two must
    // come from the same fit.
    const CellFit fit = month_cell_fit(day, row);
    std::string out = cell_open(day) + "<div class=\"c\" style=\"height:" + css_mm(row - 0.2) +
                      "\"><div class=\"n\">" + std::to_string(day.date.day) +
                      "<span class=\"sr\"> " + french_day_name(day.weekday) + "</span></div>";
    if (!day.holiday.empty()) out += "<div class=\"h\">" + markup_escaped(day.holiday) + "</div>";
    return out + events_of(day, fit.shown, css_mm(fit.size)) + "</div></td>";
}

std::string week_row(const PlannerMonth& month, int w, double row) {
    const int first = month.days.front().weekday;
    // The Monday of row `w`, which for the first row may fall in the month before. If the 1st is a
    // Thursday, `first` is 3 and the Monday lies three days earlier; the week label is right even
    // when that day has no cell.
    const std::int64_t monday = civil_days(month.days.front().date) - first + 7 * w;
    std::string out = "<tr style=\"height:" + css_mm(row) + "\"><th scope=\"row\" class=\"w\">" +
                      week_label(civil_from_days(monday)) + "</th>";
    for (int d = 0; d < 7; ++d) {
        // Position in the month of weekday `d` in row `w`. With a 1st on Thursday, row 0 gives -3
        // for Monday, a blank cell, and 0 for Thursday; row 1 starts at 4, the 5th.
        const int index = w * 7 + d - first;
        out += index >= 0 && index < static_cast<int>(month.days.size())
                   ? month_cell(month.days[static_cast<std::size_t>(index)], row)
                   : "<td></td>";
    }
    return out + "</tr>\n";
}

std::string month_page(const Planner& planner, const PlannerMonth& month) {
    const std::string title =
        std::string(french_month_name(month.month)) + " " + std::to_string(month.year);
    std::string out = "<section>" + header(planner, title) + "<table><caption>" + title +
                      " : les semaines en lignes, du lundi au dimanche</caption>"
                      "<colgroup><col class=\"wc\"><col span=\"7\"></colgroup><tr><th "
                      "scope=\"col\" class=\"w\"><abbr title=\"semaine\">S.</abbr></th>";
    for (int d = 0; d < 7; ++d)
        out += std::string("<th scope=\"col\">") + french_day_name(d) + "</th>";
    out += "</tr>\n";
    // The blank days before the 1st count too, and the 6 rounds up: 31 days from a Thursday give
    // (3 + 31 + 6) / 7 = 5 rows, while 28 days from a Monday give 4.
    const int weeks = (month.days.front().weekday + static_cast<int>(month.days.size()) + 6) / 7;
    // Depends on the number of weeks, and every row of the month gets this same height.
    const double row = html_month_row(weeks);
    PageMarks marks;
    for (const PlannerDay& day : month.days) marks.add(day);
    for (int w = 0; w < weeks; ++w) out += week_row(month, w, row);
    return out + "</table>\n" + key(marks) + "</section>\n";
}

}  // namespace

std::string planner_html(const Planner& planner, PaperSize paper) {
    const PlannerPeriod& p = planner.period;
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width\">\n<title>" +
        markup_escaped(planner_title(p)) + "</title>\n<style>\n" +
        planner_style(p.whole_year, paper) + "</style>\n</head>\n<body>\n";
    if (p.whole_year) {
        out += year_page(planner);
    } else {
        for (const PlannerMonth& month : planner.months) out += month_page(planner, month);
    }
    return out + "</body>\n</html>\n";
}

}  // namespace qv

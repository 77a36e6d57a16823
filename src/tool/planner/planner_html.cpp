#include "tool/planner/planner_html.h"

#include <cmath>
#include <cstdio>

#include "tool/events/date_text.h"
#include "tool/output/markup.h"
#include "tool/planner/planner_colours.h"
#include "tool/planner/planner_labels.h"

namespace qv {
namespace {

constexpr int kYearLines = 2;                 // event lines of a day on the year page
constexpr double kMonthPage = 277;            // mm of an A4 portrait page inside its margins
constexpr double kMonthTop = 12 + 6 + 2;      // title, day names, borders
constexpr double kCellWidth = 190.0 / 7 - 1;  // mm for an event's text

std::string mm(double length) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.2fmm", length);
    return buf;
}

std::string hex(std::uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
    return buf;
}

const char* urgency_class(Urgency u) {
    switch (u) {
        case Urgency::overdue:
            return "overdue";
        case Urgency::today:
            return "today";
        case Urgency::coming:
            return "coming";
    }
    return "";
}

std::string style(const Planner& planner) {
    const bool year = planner.period.whole_year;
    std::string css =
        std::string("@page{size:A4 ") + (year ? "landscape" : "portrait") +
        ";margin:" + (year ? "7mm" : "10mm") +
        "}\n"
        "*{box-sizing:border-box}\n"
        "html{-webkit-print-color-adjust:exact;print-color-adjust:exact}\n"
        "body{margin:0;font-family:\"DejaVu Sans\",sans-serif;color:#000;background:#fff}\n"
        "header{display:flex;justify-content:space-between;align-items:baseline;height:9mm}\n"
        "h1{font-size:5.5mm;margin:0}\n"
        ".made,.legend span{font-size:2.4mm}\n"
        ".legend span{padding:0 2mm}\n"
        "table{border-collapse:collapse;table-layout:fixed;width:100%}\n"
        "th{font-size:2.6mm;height:4.6mm;padding:0}\n"
        "th,td{border:0.1mm solid " +
        hex(kRuleColour) + "}\n" + "th,.we{background:" + hex(kWeekendColour) + "}\n" +
        ".feast{background:" + hex(kFeastColour) + "}\n" +
        "td{padding:0;vertical-align:top;overflow:hidden}\n"
        "td.none{border:none;background:none}\n"
        "td.now{outline:0.6mm solid #000;outline-offset:-0.3mm}\n"
        ".e{font-family:\"DejaVu Sans Condensed\",\"DejaVu Sans\",sans-serif}\n" +
        ".overdue{background:" + hex(kOverdueColour) + "}\n" +
        ".today{background:" + hex(kTodayColour) + "}\n" +
        ".coming{background:" + hex(kComingColour) + "}\n";
    if (year) {
        css +=
            "td{height:5.7mm}\n"
            ".c{display:flex;height:5.5mm;overflow:hidden}\n"
            ".n{width:3.4mm;flex:none;text-align:right;font-size:1.9mm;line-height:2.3mm}\n"
            ".n b{display:block}\n"
            ".l{flex:1;min-width:0;padding-left:0.5mm}\n"
            ".e{white-space:nowrap;overflow:hidden;text-overflow:ellipsis;font-size:1.95mm;"
            "line-height:2.6mm;padding:0 0.3mm}\n";
    } else {
        css +=
            "section{break-after:page}\n"
            "section:last-child{break-after:auto}\n"
            "th{font-size:3mm;height:6mm}\n"
            ".c{overflow:hidden;padding:0.8mm}\n"
            ".n{font-weight:bold;font-size:3.2mm}\n"
            ".e{overflow-wrap:anywhere;margin-top:0.5mm;padding:0 0.3mm}\n";
    }
    return css;
}

std::string header(const Planner& planner, const std::string& title) {
    std::string out = "<header><h1>" + markup_escaped(title) + "</h1>";
    if (any_urgency(planner))
        out +=
            "<div class=\"legend\"><span class=\"overdue\">en retard</span> "
            "<span class=\"today\">aujourd'hui</span> <span class=\"coming\">à venir</span></div>";
    return out + "<div class=\"made\">établi le " + two_digit_date(planner.made) +
           "</div></header>\n";
}

std::string cell_classes(const PlannerDay& day) {
    std::string c = day.feast ? "feast" : day.weekend ? "we" : "";
    if (day.today) c += c.empty() ? "now" : " now";
    return c.empty() ? "" : " class=\"" + c + "\"";
}

std::string event_div(const PlannerEvent& e, const std::string& font_size) {
    std::string out = "<div class=\"e";
    if (e.urgency) out += std::string(" ") + urgency_class(*e.urgency);
    out += "\"";
    if (!font_size.empty()) out += " style=\"font-size:" + font_size + "\"";
    return out + " title=\"" + markup_escaped(e.text) + "\">" + markup_escaped(e.text) + "</div>";
}

// "+N", the texts it stands for shown when the pointer rests on it.
std::string more_div(const PlannerDay& day, std::size_t shown) {
    std::string rest;
    for (std::size_t i = shown; i < day.events.size(); ++i) {
        if (!rest.empty()) rest += "\n";
        rest += day.events[i].text;
    }
    return "<div class=\"e more\" title=\"" + markup_escaped(rest) + "\">" +
           more_label(day.events.size() - shown) + "</div>";
}

std::string open_cell(const PlannerDay& day) {
    return "<td data-date=\"" + iso_date(day.date) + "\"" + cell_classes(day) + ">";
}

std::string year_cell(const PlannerDay& day) {
    std::string out = open_cell(day) + "<div class=\"c\"><div class=\"n\"><b>" +
                      std::to_string(day.date.day) + "</b>" + french_day_letter(day.weekday) +
                      "</div><div class=\"l\">";
    const std::size_t count = day.events.size();
    const std::size_t shown = count > kYearLines ? kYearLines - 1 : count;
    for (std::size_t i = 0; i < shown; ++i) out += event_div(day.events[i], "");
    if (shown < count) out += more_div(day, shown);
    return out + "</div></div></td>";
}

std::string year_page(const Planner& planner) {
    std::string out =
        header(planner, "Planning " + std::to_string(planner.period.first_year)) + "<table><tr>";
    for (const PlannerMonth& month : planner.months)
        out += std::string("<th>") + french_month_name(month.month) + "</th>";
    out += "</tr>\n";
    for (std::size_t d = 0; d < 31; ++d) {
        out += "<tr>";
        for (const PlannerMonth& month : planner.months)
            out += d < month.days.size() ? year_cell(month.days[d]) : "<td class=\"none\"></td>";
        out += "</tr>\n";
    }
    return out + "</table>\n";
}

// The height in mm of the texts at a type size in mm, by an average width of
// the condensed face; the browser wraps them, so this only picks the size.
double estimated_height(const PlannerDay& day, double size) {
    const double per_line = std::floor(kCellWidth / (0.5 * size));
    double height = 0;
    for (const PlannerEvent& e : day.events) {
        // Characters, not bytes: an accent takes two bytes and one place.
        double length = 0;
        for (const char c : e.text) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        height += std::ceil(std::max(1.0, length) / per_line) * 1.2 * size + 0.5;
    }
    return height;
}

std::string month_cell(const PlannerDay& day, double height) {
    std::string out = open_cell(day) + "<div class=\"c\" style=\"height:" + mm(height - 0.2) +
                      "\"><div class=\"n\">" + std::to_string(day.date.day) + "</div>";
    // The type shrinks in a crowded cell, so that every text is written out.
    double size = 2.7;
    const double room = height - 5.5;
    while (size > 1.45 && estimated_height(day, size) > room) size -= 0.15;
    for (const PlannerEvent& e : day.events) out += event_div(e, mm(size));
    return out + "</div></td>";
}

std::string month_page(const Planner& planner, const PlannerMonth& month) {
    std::string out = "<section>" +
                      header(planner, std::string(french_month_name(month.month)) + " " +
                                          std::to_string(month.year)) +
                      "<table><tr>";
    for (int d = 0; d < 7; ++d) out += std::string("<th>") + french_day_name(d) + "</th>";
    out += "</tr>\n";
    const int first = month.days.front().weekday;
    const int weeks = (first + static_cast<int>(month.days.size()) + 6) / 7;
    const double height = (kMonthPage - kMonthTop) / weeks;
    for (int w = 0; w < weeks; ++w) {
        out += "<tr style=\"height:" + mm(height) + "\">";
        for (int d = 0; d < 7; ++d) {
            const int index = w * 7 + d - first;
            out += index >= 0 && index < static_cast<int>(month.days.size())
                       ? month_cell(month.days[static_cast<std::size_t>(index)], height)
                       : "<td></td>";
        }
        out += "</tr>\n";
    }
    return out + "</table></section>\n";
}

}  // namespace

std::string planner_html(const Planner& planner) {
    const PlannerPeriod& p = planner.period;
    const std::string title = planner_title(p);
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>" +
        markup_escaped(title) + "</title>\n<style>\n" + style(planner) +
        "</style>\n</head>\n<body>\n";
    if (p.whole_year) {
        out += year_page(planner);
    } else {
        for (const PlannerMonth& month : planner.months) out += month_page(planner, month);
    }
    return out + "</body>\n</html>\n";
}

}  // namespace qv

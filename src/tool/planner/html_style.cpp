/*
 * Builds the style sheet as one string. planner_style writes the @page rule, then the rules that
 * both forms share, then those of the year or of the month. Lengths shared with html_layout.h pass
 * through css_mm and colours through hex, so that the print keeps to the same figures as the code
 * that fits events into cells. The order counts: between rules of equal weight the later one wins,
 * so the form's rules override the common ones unless those are marked !important.
 */
#include "tool/planner/html_style.h"

#include <cstdio>

#include "tool/planner/html_layout.h"
#include "tool/planner/planner_colours.h"
#include "tool/planner/text_measure.h"

namespace qv {
namespace {

// The mask drops the top byte, so that the text is "#", six digits and the final zero: the 8 bytes
// of the buffer. Leading zeros are kept: 0x0A0B0C gives "#0a0b0c".
std::string hex(std::uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
    return buf;
}

// What both forms share: the frame of the table and the marks, each with a
// shape besides its colour so that a print in gray keeps them apart.
std::string marks_style() {
    // .feast comes after .we, so that a feast on a weekend takes the feast's colour. Bars are
    // inset shadows and frames are outlines, since neither takes room from the text. The outline
    // of .now, 0.6mm wide and moved in by 0.3mm, straddles the cell's edge; that of .today, 0.2mm
    // moved in by 0.2mm, stays inside its line.
    return "th,td{border:0.1mm solid " + hex(kRuleColour) + "}\n" +
           "th,.we{background:" + hex(kWeekendColour) + "}\n" +
           ".feast{background:" + hex(kFeastColour) + ";box-shadow:inset 0 0.55mm 0 " +
           hex(kFeastBarColour) + "}\n" +
           ".hol .n,.sw.hol{background-image:repeating-linear-gradient(135deg," +
           hex(kHolidayHatchColour) + " 0 0.16mm,transparent 0.16mm 0.85mm)}\n" +
           "td.now,.sw.now{outline:0.6mm solid #000;outline-offset:-0.3mm}\n" +
           ".e{position:relative;padding-left:1mm;line-height:" + std::to_string(kEventLineHeight) +
           "}\n" + ".overdue{background:" + hex(kOverdueColour) +
           ";box-shadow:inset 0.5mm 0 0 #000}\n" + ".today{background:" + hex(kTodayColour) +
           ";outline:0.2mm solid #000;outline-offset:-0.2mm}\n" +
           ".coming{background:" + hex(kComingColour) + "}\n" +
           ".coming::before{content:\"\";position:absolute;left:0;top:15%;bottom:15%;width:0.7mm;"
           "background:#000;clip-path:polygon(0 0,100% 50%,0 100%)}\n" +
           ".w{color:" + hex(kWeekNumberColour) + "}\n";
}

std::string common_style() {
    // Browsers may drop backgrounds in print unless print-color-adjust is exact, and the marks
    // would go with them. The .sr texts and the caption are clipped to a pixel rather than hidden
    // with display:none, which would also hide them from a screen reader. The screen rules need
    // !important because the form's own sizes come later in the sheet.
    return "*{box-sizing:border-box}\n"
           "html{-webkit-print-color-adjust:exact;print-color-adjust:exact}\n"
           "body{margin:0;font-family:\"DejaVu Sans\",sans-serif;color:#000;background:#fff}\n"
           "header{display:flex;justify-content:space-between;align-items:baseline}\n"
           "h1{margin:0}\n"
           ".made,.key{font-size:2.4mm}\n"
           ".key{display:flex;flex-wrap:wrap;gap:1mm 4mm;list-style:none;margin:1mm 0 0;"
           "padding:0}\n"
           ".sw{display:inline-block;width:6mm;height:2.4mm;margin-right:1.2mm;"
           "vertical-align:middle}\n"
           ".sr,caption{position:absolute;width:1px;height:1px;overflow:hidden;"
           "clip:rect(0 0 0 0);white-space:nowrap}\n"
           "table{border-collapse:collapse;table-layout:fixed;width:100%}\n"
           "th{padding:0}\n"
           "td{padding:0;vertical-align:top}\n"
           "td.none{border:none;background:none}\n"
           "abbr{text-decoration:none}\n"
           ".e{font-family:\"DejaVu Sans Condensed\",\"DejaVu Sans\",sans-serif}\n" +
           marks_style() +
           // On screen every text shows, the cells growing to hold it; the
           // page keeps a margin and no type is under 9 px.
           "@media screen{body{margin:16px}td,.c{height:auto!important}"
           ".e{white-space:normal!important;font-size:11px!important;overflow-wrap:anywhere}"
           ".more{display:none}.n,.n abbr,th,.h,.w,.made,.key{font-size:12px!important}"
           "th{overflow-wrap:anywhere}.n{width:auto!important;padding-right:2px}"
           ".mon .l{padding-bottom:14px}"
           "h1{font-size:22px!important}}\n"
           "@media print{.x{display:none}}\n";
}

std::string year_style() {
    // Two event lines take 2 × 2.29 = 4.59mm times the line height, within the 5.5mm of .c, which
    // cuts the rest: a factor above about 1.19 would lose part of the second line. Without
    // min-width:0, .l would not shrink below its longest text and no "…" would appear. The second
    // line of .mon gives up 4mm on the right to .w, placed in that corner.
    return "h1{font-size:5.5mm}\nheader{height:8mm}\n"
           "th{font-size:2.8mm;height:4.6mm}\n"
           "td{height:5.65mm}\n"
           ".c{position:relative;display:flex;height:5.5mm;overflow:hidden}\n"
           ".n{width:4.2mm;flex:none;font-size:" +
           css_mm(kHtmlYearNumberSize) +
           ";line-height:1.15;padding-left:0.3mm}\n"
           ".n b{display:block}\n"
           ".n abbr{font-size:" +
           css_mm(6 * kPointMm) +
           "}\n"
           ".l{flex:1;min-width:0}\n"
           ".e,.more{white-space:nowrap;overflow:hidden;text-overflow:ellipsis;font-size:" +
           css_mm(kHtmlYearEventSize) +
           "}\n"
           ".more{padding-left:1mm;font-family:\"DejaVu Sans Condensed\",sans-serif;"
           "line-height:" +
           std::to_string(kEventLineHeight) +
           "}\n"
           ".mon .l>:nth-child(2){margin-right:4mm}\n"
           ".w{position:absolute;right:0.3mm;bottom:0;font-size:1.8mm}\n";
}

// The week column's 7mm is the one kHtmlDayColumn takes off the 190mm between the margins; change
// both together. Neither the height of the rows nor the size of the events' type is set here,
// since html_month_row and month_cell_fit make them depend on the weeks and on the day.
std::string month_style() {
    return "section{break-after:page}\n"
           "section:last-child{break-after:auto}\n"
           "h1{font-size:" +
           css_mm(24 * kPointMm) +
           "}\nheader{height:13mm}\n"
           "th{font-size:3mm;height:6mm}\n"
           "col.wc{width:7mm}\n"
           "th.w{font-size:2.4mm;font-weight:normal;vertical-align:top;"
           "padding-top:1mm}\n"
           ".c{overflow:hidden;padding:" +
           css_mm(kHtmlCellPad) +
           "}\n"
           ".n{font-weight:bold;font-size:" +
           css_mm(kHtmlMonthNumberSize) + ";line-height:" + std::to_string(kEventLineHeight) +
           "}\n"
           ".h{font-weight:bold;font-family:\"DejaVu Sans Condensed\",sans-serif;font-size:" +
           css_mm(kHtmlHolidaySize) + ";line-height:" + std::to_string(kEventLineHeight) +
           "}\n"
           ".e{overflow-wrap:anywhere;margin-top:" +
           css_mm(kHtmlGap) +
           "}\n"
           ".more{padding-left:1mm;font-family:\"DejaVu Sans Condensed\",sans-serif}\n";
}

}  // namespace

std::string planner_style(bool year, PaperSize paper) {
    const bool a3 = paper == PaperSize::a3;
    // The margins are not scaled with the A3 page: in portrait it offers 297 - 20 = 277mm for an
    // A4 width of 190 × 1.4142 = 268.7mm.
    std::string css = std::string("@page{size:") + (a3 ? "A3 " : "A4 ") +
                      (year ? "landscape" : "portrait") + ";margin:" + (year ? "7mm" : "10mm") +
                      "}\n";
    // A3 is the A4 page scaled by the square root of two.
    if (a3) css += "@media print{body{zoom:1.4142}}\n";
    return css + common_style() + (year ? year_style() : month_style());
}

}  // namespace qv

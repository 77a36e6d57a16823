// planning: the year or a run of months as a PDF, an HTML page or a grid for
// the terminal.
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <ostream>

#include "tool/file_format.h"
#include "tool/output/output_file.h"
#include "tool/output/tool_output.h"
#include "tool/planner/pdf_printer.h"
#include "tool/planner/planner_days.h"
#include "tool/planner/planner_html.h"
#include "tool/planner/planner_text.h"
#include "tool/tool_errors.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

// SOURCE_DATE_EPOCH, as reproducible builds set it, dates the PDF; else the
// day the planning is made for, so that the same diary gives the same bytes.
std::string pdf_creation_date() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch) return "";
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (*end || errno || seconds < 0) return "";
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return "";
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

int write_planner(const ToolOptions& o, PlannerFormat format, const VerbDiary& d, ToolStreams& io) {
    const CivilDate today = today_of(o);
    // NO_COLOR asks for a print without the critical window's colours too.
    const PlannerChoices choices{o.holidays.value_or(HolidayRegion::france),
                                 o.neutral || no_colour_asked()};
    const Planner planner = build_planner(
        d.table, d.settings, today, o.planner_period.value_or(year_period(today.year)), choices);
    const std::string content = format == PlannerFormat::pdf
                                    ? print_pdf(planner, {o.paper, pdf_creation_date()})
                                : format == PlannerFormat::html
                                    ? planner_html(planner, o.paper)
                                    : planner_text(planner, o.output.empty() && colour_wanted(io),
                                                   o.output.empty() ? io.charset : LocaleCharset{});
    write_output(o.output, content, io);
    return 0;
}

}  // namespace

bool planning_writes_utf8(const ToolOptions& o) {
    // A PDF's bytes and an HTML page that says it is UTF-8 pass as they are.
    return o.output.empty() && planner_format_of(o) != PlannerFormat::text;
}

VerbWork planning(const ToolOptions& o, ToolStreams& io) {
    if (!o.output.empty() && is_diary_file(o.folder, o.output))
        throw Failure{diary_file_refusal(o.output, "le planning")};
    const PlannerFormat format = planner_format_of(o);
    if (format == PlannerFormat::pdf && o.output.empty() && io.out_is_terminal)
        throw UsageError{"un PDF ne s'affiche pas dans le terminal : donnez --sortie FICHIER.pdf"};
    return
        [&o, format](VerbDiary& d, ToolStreams& out) { return write_planner(o, format, d, out); };
}

}  // namespace qv

// export: the events as iCalendar or CSV, on standard output or in a file.
#include <ctime>

#include "tool/calendar_files/csv_events.h"
#include "tool/calendar_files/icalendar_export.h"
#include "tool/file_format.h"
#include "tool/output/output_file.h"
#include "tool/output/tool_output.h"
#include "tool/tool_errors.h"
#include "tool/tool_notes.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

int write_events(const ToolOptions& o, const EventTable& table, ToolStreams& io) {
    const CivilDate today = today_of(o);
    std::vector<std::string> skipped;
    const auto events = events_for_export(
        table, today, o.feast_years.value_or(YearRange{today.year, today.year}), skipped);
    // An event left out is told on standard error, which keeps the exported text on standard
    // output whole.
    for (const std::string& s : skipped) note(io.err, "date impossible, non exporté : " + s);

    // --format wins, then the file's name; iCalendar serves for the rest, so both "agenda.txt" and
    // standard output get it unless csv is asked for.
    const FileFormat format = o.format.value_or(
        format_by_name(o.output) == FileFormat::csv ? FileFormat::csv : FileFormat::icalendar);
    const std::string text =
        format == FileFormat::csv ? write_csv(events) : write_icalendar(events, std::time(nullptr));
    write_output(o.output, text, io);
    return 0;
}

}  // namespace

bool export_writes_utf8(const ToolOptions& o) {
    return o.output.empty();  // iCalendar and CSV are UTF-8
}

VerbWork export_events(const ToolOptions& o, ToolStreams&) {
    // Refused before the diary is opened: writing the export over one of the diary's own files
    // would destroy it.
    if (!o.output.empty() && is_diary_file(o.folder, o.output))
        throw Failure{diary_file_refusal(o.output, "l'export")};
    // The options are kept by reference and read when the work runs.
    return [&o](VerbDiary& d, ToolStreams& io) { return write_events(o, d.table, io); };
}

}  // namespace qv

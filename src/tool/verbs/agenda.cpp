// agenda: the events of the critical window, one a line, in date order.
#include "tool/output/agenda.h"

#include "dates/day_number.h"
#include "tool/events/diary_files.h"
#include "tool/output/event_output.h"
#include "tool/output/tool_output.h"
#include "tool/verbs/verbs.h"

namespace qv {

int agenda(const ToolOptions& o, ToolStreams& io) {
    Loaded l = load(o.folder, false);
    if (o.days_ahead) l.settings.days_ahead = static_cast<std::int16_t>(*o.days_ahead);
    if (o.days_overdue) l.settings.days_overdue = static_cast<std::int16_t>(*o.days_overdue);
    const CivilDate today = today_of(o);
    const std::vector<AgendaLine> lines = agenda_lines(*l.table, l.settings, today);
    if (o.output_format == OutputFormat::json) {
        const std::int32_t t = compute_day_number(today);
        std::vector<Occurrence> list;
        for (const AgendaLine& line : lines) {
            const EventRecord& e = line.event;
            list.push_back(
                occurrence_on(e, compute_day_number(e.day, e.month, e.year), t, l.settings));
        }
        io.out << format_occurrences(list, o.output_format, false);
        return 0;
    }
    for (const AgendaLine& line : lines) {
        io.out << (o.output_format == OutputFormat::tsv
                       ? format_agenda_tsv(line)
                       : format_agenda_line(line, colour_wanted(io)))
               << "\n";
    }
    return 0;
}

}  // namespace qv

// agenda: the events of the critical window, one a line, in date order.
#include "tool/events/diary_files.h"
#include "tool/events/occurrences.h"
#include "tool/output/event_output.h"
#include "tool/output/tool_output.h"
#include "tool/verbs/verbs.h"

namespace qv {

int agenda(const ToolOptions& o, ToolStreams& io) {
    Loaded l = load(o.folder, false);
    if (o.days_ahead) l.settings.days_ahead = static_cast<std::int16_t>(*o.days_ahead);
    if (o.days_overdue) l.settings.days_overdue = static_cast<std::int16_t>(*o.days_overdue);
    io.out << format_occurrences(critical_occurrences(*l.table, l.settings, today_of(o)),
                                 o.output_format, colour_wanted(io));
    return 0;
}

}  // namespace qv

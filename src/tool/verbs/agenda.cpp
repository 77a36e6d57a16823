// agenda: the events of the critical window, one a line, in date order.
#include "tool/events/occurrences.h"
#include "tool/output/event_output.h"
#include "tool/output/tool_output.h"
#include "tool/verbs/verbs.h"

namespace qv {

VerbWork agenda(const ToolOptions& o, ToolStreams&) {
    return [&o](VerbDiary& d, ToolStreams& io) {
        Settings settings = d.settings;
        if (o.days_ahead) settings.days_ahead = static_cast<std::int16_t>(*o.days_ahead);
        if (o.days_overdue) settings.days_overdue = static_cast<std::int16_t>(*o.days_overdue);
        io.out << format_occurrences(critical_occurrences(d.table, settings, today_of(o)),
                                     o.output_format, colour_wanted(io));
        return 0;
    };
}

}  // namespace qv

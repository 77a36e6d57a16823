// liste: the events of a range of days.
#include "dates/day_number.h"
#include "tool/events/date_text.h"
#include "tool/output/event_output.h"
#include "tool/output/tool_output.h"
#include "tool/tool_errors.h"
#include "tool/verbs/verbs.h"

namespace qv {

VerbWork list_events(const ToolOptions& o, ToolStreams&) {
    constexpr int kDefaultDays = 30;
    const CivilDate today = today_of(o);
    const CivilDate from = o.from.value_or(today);
    // Without an end date the list runs thirty days past the start: from 4 November 1995 the day
    // handed over is 34, past the month's end, which is why it goes through actual_date.
    const CivilDate to = o.to.value_or(actual_date(from.day + kDefaultDays, from.month, from.year));
    if (compute_day_number(from) > compute_day_number(to))
        throw UsageError{"--a " + two_digit_date(to) + " vient avant le premier jour " +
                         two_digit_date(from)};
    // The dates are copied because they are locals, but o is held by reference and must outlive
    // the returned work.
    return [&o, today, from, to](VerbDiary& d, ToolStreams& io) {
        io.out << format_occurrences(occurrences_between(d.table, d.settings, today, from, to),
                                     o.output_format, colour_wanted(io));
        return 0;
    };
}

}  // namespace qv

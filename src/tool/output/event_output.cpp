/*
 * A list of occurrences becomes one string, as aligned text, tab-separated rows or a JSON array,
 * with `format_occurrences` choosing the form. Events keep the order of the list, and their dates
 * go through `actual_date` so that a day past its month's end shows as the real one. Text and TSV
 * share their words through `meaning`, while JSON has its own English names.
 */
#include "tool/output/event_output.h"

#include <cstdio>

#include "dates/day_number.h"
#include "text/cp437.h"
#include "tool/events/date_text.h"
#include "tool/output/json_writer.h"
#include "tool/printable.h"

namespace qv {

// Black on red, white or magenta; whoever prints one must send the reset sequence after the text.
const char* urgency_colour(Urgency u) {
    switch (u) {
        case Urgency::overdue:
            return "\x1b[30;41m";
        case Urgency::today:
            return "\x1b[30;47m";
        case Urgency::coming:
            return "\x1b[30;45m";
    }
    return "";
}

namespace {

// Padded to 11 columns.
const char* urgency_label(Urgency u) {
    // The spaces are written by hand because "à" is two bytes but one column, so a width counted
    // in bytes would come out one short.
    switch (u) {
        case Urgency::overdue:
            return "en retard  ";
        case Urgency::today:
            return "aujourd'hui";
        case Urgency::coming:
            return "à venir    ";
    }
    return "";
}

// Padded to 11 columns like the urgency words.
std::string meaning(const Occurrence& o) {
    // An empty urgency means outside the critical window, where the sign of the count decides.
    if (o.urgency) return urgency_label(*o.urgency);
    return o.days < 0 ? "passé      " : "plus tard  ";
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The day the event falls on, past a month's end too.
std::string falls_on_iso(const EventRecord& e) {
    return iso_date(actual_date(e.day, e.month, e.year));
}

const char* kind_name(EventKind k) {
    switch (k) {
        case EventKind::dated:
            return "dated";
        case EventKind::anniversary:
            return "anniversary";
        case EventKind::feast:
            return "feast";
    }
    return "";
}

// The quotes are part of the result, so that a missing urgency can be a bare JSON null.
const char* urgency_name(const std::optional<Urgency>& u) {
    if (!u) return "null";
    switch (*u) {
        case Urgency::overdue:
            return "\"overdue\"";
        case Urgency::today:
            return "\"today\"";
        case Urgency::coming:
            return "\"coming\"";
    }
    return "null";
}

std::string text_lines(const std::vector<Occurrence>& list, bool colour) {
    // Counts as wide as the widest, so that the texts stay in one column.
    int width = 2;
    for (const Occurrence& o : list) {
        width = std::max(width, static_cast<int>(std::to_string(std::abs(o.days)).size()));
    }
    std::string out;
    for (const Occurrence& o : list) {
        const EventRecord& e = o.event;
        char count[16];
        // Counts of 5 and 120 give a width of 3, so 5 is printed with two spaces before it.
        std::snprintf(count, sizeof count, "%*d", width, std::abs(o.days));
        const CivilDate on = actual_date(e.day, e.month, e.year);
        const std::string line = list_date(on.day, on.month, on.year) + " " +
                                 weekday_abbrev(o.day_number) + " " + count + " " + meaning(o) +
                                 " " + printable(to_utf8(e.text));
        // The colour ends before the line does, so the terminal is left as found.
        out += colour && o.urgency ? urgency_colour(*o.urgency) + line + "\x1b[0m" : line;
        out += '\n';
    }
    return out;
}

std::string tsv_lines(const std::vector<Occurrence>& list) {
    std::string out;
    for (const Occurrence& o : list) {
        // `printable` replaces control characters, so a tab or newline in an event's text cannot
        // add a column or a row. The padding of `meaning` is cut off, as scripts compare the bare
        // word.
        out += falls_on_iso(o.event) + '\t' + std::to_string(std::abs(o.days)) + '\t' +
               trimmed(meaning(o)) + '\t' + printable(to_utf8(o.event.text)) + '\n';
    }
    return out;
}

std::string json_array(const std::vector<Occurrence>& list) {
    if (list.empty()) return "[]\n";
    std::string out = "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Occurrence& o = list[i];
        // Here the day count keeps its sign, negative for a past day, unlike in the other two
        // forms.
        out += "  {\"date\": \"" + falls_on_iso(o.event) +
               "\", \"text\": " + json_string(to_utf8(o.event.text)) + ", \"kind\": \"" +
               kind_name(kind_of(o.event)) + "\", \"days\": " + std::to_string(o.days) +
               ", \"urgency\": " + urgency_name(o.urgency) + "}";
        // JSON allows no comma after the last element.
        out += i + 1 < list.size() ? ",\n" : "\n";
    }
    return out + "]\n";
}

}  // namespace

std::string format_occurrences(const std::vector<Occurrence>& list, OutputFormat format,
                               bool colour) {
    switch (format) {
        case OutputFormat::text:
            return text_lines(list, colour);
        case OutputFormat::tsv:
            return tsv_lines(list);
        case OutputFormat::json:
            return json_array(list);
    }
    // Reached only by a value outside the enum.
    return {};
}

}  // namespace qv

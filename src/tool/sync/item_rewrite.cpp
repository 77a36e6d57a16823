/*
 * Rewrites one calendar item with a new date or text while copying its untouched lines as they
 * stand. The content is first split into unfolded lines that remember their byte range, then
 * scanned once for the indexes of the event's properties. The steps that follow record their
 * changes in Edits, by line index, and joined builds the result from the original bytes and those
 * changes. Since the content itself is never altered, giving up halfway simply returns nothing.
 */
#include "tool/sync/item_rewrite.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "icalendar/calendar_writer.h"
#include "tool/events/export_events.h"

namespace qv {
namespace {

// One content line: its unfolded text and where its physical lines lie.
struct Line {
    std::string text;
    std::size_t begin = 0, end = 0;  // in the content, line ends included
};

std::vector<Line> lines_of(const std::string& content) {
    std::vector<Line> out;
    for (std::size_t at = 0; at < content.size();) {
        std::size_t next = content.find('\n', at);
        next = next == std::string::npos ? content.size() : next + 1;
        std::string_view physical(content.data() + at, next - at);
        while (physical.ends_with('\n') || physical.ends_with('\r')) physical.remove_suffix(1);
        // A line opening with a space or tab continues the one before: only that first character
        // is dropped, and the entry's byte range grows to cover it. The first line has nothing to
        // continue, so it starts an entry whatever it begins with.
        const bool continues = !out.empty() && (content[at] == ' ' || content[at] == '\t');
        if (continues) {
            out.back().text.append(physical.substr(1));
            out.back().end = next;
        } else {
            out.push_back({std::string(physical), at, next});
        }
        at = next;
    }
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The name stops at the parameters: "dtstart;TZID=Europe/Paris:20261225T183000" gives "DTSTART".
std::string name_of(const std::string& line) {
    return upper(line.substr(0, line.find_first_of(";:")));
}

// Where the value begins: after the first colon outside quotes.
std::size_t value_at(const std::string& line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A quoted parameter may hold a colon, which must not be taken for the start of the value.
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) return i + 1;
    }
    return std::string::npos;
}

std::optional<int> digits(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole piece has to be a number: an empty one or one with a stray character gives
    // nothing.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<CivilDate> date_in(const std::string& value) {
    if (value.size() < 8) return std::nullopt;
    const auto y = digits(std::string_view(value).substr(0, 4));
    const auto m = digits(std::string_view(value).substr(4, 2));
    const auto d = digits(std::string_view(value).substr(6, 2));
    if (!y || !m || !d) return std::nullopt;
    // A bare date or a date followed by a time is accepted: "20261225" and "20261225T183000" both
    // give 25 December 2026.
    if (value.size() > 8 && value[8] != 'T') return std::nullopt;
    return CivilDate{*d, *m, *y};
}

// The line with its date moved by `days`; nothing when its value is no date.
std::optional<std::string> shifted(const std::string& line, std::int64_t days) {
    const std::size_t at = value_at(line);
    if (at == std::string::npos) return std::nullopt;
    const auto date = date_in(line.substr(at));
    if (!date) return std::nullopt;
    // Going through a day count carries over months and years: "20261230" moved by 3 becomes
    // "20270102".
    const CivilDate moved = civil_from_days(civil_days(*date) + days);
    // The date is written in eight digits, so the year must fit in four.
    if (moved.year < 1 || moved.year > 9999) return std::nullopt;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", moved.year, moved.month, moved.day);
    // Only the eight date digits change; the parameters before them and the time after them are
    // kept.
    return line.substr(0, at) + buf + line.substr(at + 8);
}

// The event's lines, found once: the correction works on them.
struct EventLines {
    int events = 0;
    // Zero means not found: an event's END has at least two BEGIN lines before it, so its index is
    // never 0.
    std::size_t end = 0;  // the line END:VEVENT
    std::optional<std::size_t> start, finish, summary, diary_text, sequence, stamp, modified;
    bool series = false;  // its dates are a rule's
};

void note_line(EventLines& e, const std::string& name, const std::string& line, std::size_t i) {
    if (name == "DTSTART") e.start = i;
    if (name == "DTEND") e.finish = i;
    if (name == "SUMMARY") e.summary = i;
    if (name == kDiaryTextProperty) e.diary_text = i;
    if (name == "SEQUENCE") e.sequence = i;
    if (name == "DTSTAMP") e.stamp = i;
    if (name == "LAST-MODIFIED") e.modified = i;
    // Every year on its day moves with its start; any other rule does not.
    if (name == "RRULE") e.series = e.series || upper(line) != "RRULE:FREQ=YEARLY";
    if (name == "RDATE" || name == "EXDATE" || name == "RECURRENCE-ID") e.series = true;
}

EventLines event_lines(const std::vector<Line>& lines) {
    EventLines e;
    // The names of the components now open, outermost first; an event lies at depth two, inside
    // its calendar.
    std::vector<std::string> open;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i].text;
        const std::string name = name_of(line);
        const std::size_t at = value_at(line);
        const std::string value = at == std::string::npos ? "" : upper(line.substr(at));
        if (name == "BEGIN") {
            open.push_back(value);
            e.events += open.size() == 2 && value == "VEVENT";
        } else if (name == "END") {
            if (open.size() == 2 && value == "VEVENT") e.end = i;
            if (!open.empty()) open.pop_back();
        } else if (open.size() == 2 && open[1] == "VEVENT") {
            note_line(e, name, line, i);
        }
    }
    return e;
}

// The new text of each line changed, by index; lines to add before END:VEVENT.
struct Edits {
    std::vector<std::optional<std::string>> replaced;  // "" removes the line
    std::string added;
};

void set_value(Edits& ed, const std::vector<Line>& lines, const std::optional<std::size_t>& i,
               const std::string& name, const std::string& value) {
    // A property the event lacks is collected apart and goes in just before END:VEVENT.
    if (!i) {
        append_folded_line(ed.added, name + ":" + value);
        return;
    }
    const std::string& line = lines[*i].text;
    // The parameters stay: "SUMMARY;LANGUAGE=fr:Dentiste" keeps everything up to its colon.
    ed.replaced[*i] = line.substr(0, value_at(line)) + value;
}

// False makes corrected_item give up on the whole item; with no date change asked for, even a
// series is accepted.
bool move_dates(Edits& ed, const std::vector<Line>& lines, const EventLines& e,
                const ItemCorrection& c) {
    if (!c.new_start) return true;
    if (!e.start || e.series) return false;
    const std::string& start = lines[*e.start].text;
    // Without a colon value_at gives npos, on which substr would throw; the bound turns that into
    // an empty value, refused as no date.
    const auto from = date_in(start.substr(std::min(start.size(), value_at(start))));
    if (!from) return false;
    const auto to = c.new_start(*from);
    if (!to) return false;
    // The start and end move by the same number of days, so the event keeps its length: 30 to 31
    // December moved by 3 becomes 2 to 3 January.
    const std::int64_t days = civil_days(*to) - civil_days(*from);
    ed.replaced[*e.start] = shifted(start, days);
    if (e.finish) ed.replaced[*e.finish] = shifted(lines[*e.finish].text, days);
    // An empty entry would mean an unchanged line to joined, so a failed shift has to be caught
    // here, or one date could move without the other.
    return ed.replaced[*e.start] && (!e.finish || ed.replaced[*e.finish]);
}

void change_text(Edits& ed, const std::vector<Line>& lines, const EventLines& e,
                 const std::string& text) {
    const std::string_view summary = calendar_summary(text);
    set_value(ed, lines, e.summary, "SUMMARY", escaped_text(summary));
    // When the summary is not the full text, the full text goes into a property of its own. When
    // they agree, an older copy is removed, as it would contradict the new summary.
    if (summary != text) {
        set_value(ed, lines, e.diary_text, kDiaryTextProperty, escaped_text(text));
    } else if (e.diary_text) {
        ed.replaced[*e.diary_text] = "";
    }
}

void raise_sequence(Edits& ed, const std::vector<Line>& lines, const EventLines& e) {
    long long sequence = 0;
    if (e.sequence) {
        const std::string& line = lines[*e.sequence].text;
        const std::string value = line.substr(std::min(line.size(), value_at(line)));
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), sequence);
        // A missing, unreadable or negative number counts as 0 and becomes 1; "SEQUENCE:4" becomes
        // 5.
        if (ec != std::errc() || sequence < 0) sequence = 0;
    }
    set_value(ed, lines, e.sequence, "SEQUENCE", std::to_string(sequence + 1));
}

std::string joined(const std::string& content, const std::vector<Line>& lines, const Edits& ed,
                   std::size_t end_of_event) {
    std::string out;
    out.reserve(content.size() + ed.added.size() + 64);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == end_of_event) out += ed.added;
        if (!ed.replaced[i]) {
            // Copied from the original bytes, not from the unfolded text, so the folding and line
            // ends survive.
            out.append(content, lines[i].begin, lines[i].end - lines[i].begin);
        } else if (!ed.replaced[i]->empty()) {
            append_folded_line(out, *ed.replaced[i]);
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> corrected_item(const std::string& content, const ItemCorrection& c) {
    const std::vector<Line> lines = lines_of(content);
    const EventLines e = event_lines(lines);
    // With several events the indexes found would mix their lines, so exactly one is required, and
    // its end must have been seen.
    if (e.events != 1 || !e.end) return std::nullopt;
    Edits ed;
    // One entry per line, because joined looks up each index.
    ed.replaced.resize(lines.size());
    if (!move_dates(ed, lines, e, c)) return std::nullopt;
    if (c.text) change_text(ed, lines, e, *c.text);
    raise_sequence(ed, lines, e);
    const std::string now = utc_stamp(c.stamp);
    set_value(ed, lines, e.stamp, "DTSTAMP", now);
    set_value(ed, lines, e.modified, "LAST-MODIFIED", now);
    return joined(content, lines, ed, e.end);
}

}  // namespace qv

#include "tool/sync/sync_state.h"

#include <charconv>
#include <cstdio>
#include <set>
#include <sstream>

#include "dates/event_kind.h"
#include "files/digest.h"

namespace qv {
namespace {

// Compared whole on reading: a change to the line layout needs a new header here and a branch for
// the old one, as first_form does.
constexpr const char* kHeader = "quovarin-outil sync 2";
// Its lines have no last field and their names were written raw.
constexpr const char* kFirstHeader = "quovarin-outil sync 1";

// Blanks, tabs, line ends and bytes outside ASCII as %XX, so that one entry is
// one line and the text comes back byte for byte.
std::string escaped(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        // The percent sign is escaped too, or a literal "%20" in a text would come back as a
        // blank. The char is unsigned so that a byte such as 0x82 compares as above 0x7F and
        // prints as "%82", not sign-extended.
        if (c <= ' ' || c == '%' || c >= 0x7F) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::string> unescaped(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        unsigned v = 0;
        // Both digits must be there: "%41" passes with i = 0 and size 3, "%4" is refused before
        // from_chars could read past the end.
        if (i + 2 >= s.size()) return std::nullopt;
        const auto [end, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
        // from_chars stops without an error at a character that is no digit, so "%4G" is caught
        // only by the end check.
        if (ec != std::errc() || end != s.data() + i + 3) return std::nullopt;
        out += static_cast<char>(v);
        i += 2;
    }
    return out;
}

// Empty fields are kept, and n tabs give n + 1 fields: an entry without an event still has its
// empty text field, which the field counts depend on.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

std::optional<long long> number(const std::string& s, int base = 10) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Only names this program may open in the vdir: no path, an ".ics" item.
bool plain_item_name(const std::string& name) {
    // The length check leaves at least one character before ".ics", which the planner cuts off to
    // get the UID back.
    return name.size() > 4 && name.ends_with(".ics") && name.find('/') == std::string::npos &&
           name[0] != '.';
}

// The event of an entry by its kind's letter; "-" for a file reported and
// left out. False for an unknown letter.
bool take_event(SyncEntry& e, char letter, int day, int month, int year, const std::string& text) {
    if (letter == '-') return true;
    const std::optional<EventKind> kind = kind_of_letter(letter);
    if (!kind) return false;
    switch (*kind) {
        case EventKind::feast:
            e.event = EventKey{*kind, 0, 0, 0, text};
            // A feast's key has no date, so the year column holds the year of its file's date
            // instead, as format_sync_state writes it.
            e.feast_year = year;
            break;
        case EventKind::anniversary:
            e.event = EventKey{*kind, day, month, 0, text};
            break;
        case EventKind::dated:
            e.event = EventKey{*kind, day, month, year, text};
            break;
    }
    return true;
}

// Fields 9 to 13: the event the diary corrected the entry's one to, dated
// or permanent.
bool take_correction(SyncEntry& e, const std::vector<std::string>& f) {
    const auto day = number(f[9]), month = number(f[10]), year = number(f[11]);
    const auto text = unescaped(f[12]);
    if (f[8].size() != 1 || !day || !month || !year || !text || !e.event) return false;
    SyncEntry corrected;
    if (!take_event(corrected, f[8][0], static_cast<int>(*day), static_cast<int>(*month),
                    static_cast<int>(*year), *text) ||
        !corrected.event || corrected.event->kind == EventKind::feast)
        return false;
    e.corrected_to = corrected.event;
    return true;
}

std::string key_fields(const EventKey& k, int feast_year) {
    const int year = k.kind == EventKind::feast ? feast_year : k.year;
    return std::string(1, kind_letter(k.kind)) + "\t" + std::to_string(k.day) + "\t" +
           std::to_string(k.month) + "\t" + std::to_string(year) + "\t" + escaped(k.text);
}

// The name and the flag: a line of the first form has no flag and its name
// written raw; one of the second may end with a correction.
bool take_name_and_flag(std::vector<std::string>& f, bool first_form, bool& approximate) {
    approximate = false;
    if (first_form) return f.size() == 7 && plain_item_name(f[0]);
    if ((f.size() != 8 && f.size() != 13) || (f[7] != "~" && f[7] != "=")) return false;
    approximate = f[7] == "~";
    auto name = unescaped(f[0]);
    if (!name) return false;
    f[0] = std::move(*name);
    return plain_item_name(f[0]);
}

std::optional<SyncEntry> parse_entry(const std::string& line, bool first_form) {
    auto f = fields(line);
    bool approximate = false;
    if (!take_name_and_flag(f, first_form, approximate) || f[1].size() != 16 || f[2].size() != 1)
        return std::nullopt;
    std::uint64_t print = 0;
    const auto [end, ec] = std::from_chars(f[1].data(), f[1].data() + 16, print, 16);
    const auto day = number(f[3]), month = number(f[4]), year = number(f[5]);
    const auto text = unescaped(f[6]);
    if (ec != std::errc() || end != f[1].data() + 16 || !day || !month || !year || !text)
        return std::nullopt;
    SyncEntry e{f[0], print, std::nullopt, 0, approximate, std::nullopt};
    if (!take_event(e, f[2][0], static_cast<int>(*day), static_cast<int>(*month),
                    static_cast<int>(*year), *text))
        return std::nullopt;
    if (f.size() == 13 && !take_correction(e, f)) return std::nullopt;
    return e;
}

}  // namespace

// Keys are compared for equality between the diary, the files and the saved state, so any change
// here makes saved entries miss their events.
EventKey key_of(const EventRecord& rec) {
    switch (kind_of(rec)) {
        case EventKind::feast:
            return {EventKind::feast, 0, 0, 0, rec.text};
        case EventKind::anniversary: {
            const Anniversary a = anniversary_of(rec.day, rec.month);
            return {EventKind::anniversary, a.day, a.month, 0, anniversary_text(rec.text)};
        }
        case EventKind::dated:
            break;
    }
    // A day past the month's end is the day it runs on to.
    const CivilDate d = actual_date(rec.day, rec.month, rec.year);
    return {EventKind::dated, d.day, d.month, d.year, rec.text};
}

// Saved in the state and used in its file name: with another hash, unchanged files would look
// modified and existing states would be sought under other names.
std::uint64_t fingerprint(const std::string& bytes) {
    return fnv1a(bytes);
}

std::string sync_state_name(const std::string& vdir_full_path) {
    char name[64];
    std::snprintf(name, sizeof name, "quovarin.sync-%016llx",
                  static_cast<unsigned long long>(fingerprint(vdir_full_path)));
    return name;
}

std::string format_sync_state(const SyncState& state) {
    std::string out = std::string(kHeader) + "\n";
    out += "dossier\t" + escaped(state.vdir) + "\n";
    for (const SyncEntry& e : state.entries) {
        char head[64];
        std::snprintf(head, sizeof head, "\t%016llx\t",
                      static_cast<unsigned long long>(e.fingerprint));
        out += escaped(e.file) + head;
        out += e.event ? key_fields(*e.event, e.feast_year) : "-\t0\t0\t0\t";
        out += e.approximate ? "\t~" : "\t=";
        if (e.corrected_to) {
            out += '\t';
            out += key_fields(*e.corrected_to, 0);
        }
        out += '\n';
    }
    return out;
}

StateText parse_sync_state(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    StateText read;
    read.recognised = false;
    // Returning from here on leaves recognised false and the state empty, until the folder line
    // has been decoded.
    if (!std::getline(in, line) || (line != kHeader && line != kFirstHeader)) return read;
    const bool first_form = line == kFirstHeader;
    if (!std::getline(in, line) || !line.starts_with("dossier\t")) return read;
    const auto vdir = unescaped(line.substr(8));
    if (!vdir) return read;
    read.recognised = true;
    read.state.vdir = *vdir;
    std::set<std::string> names;
    while (std::getline(in, line)) {
        auto e = parse_entry(line, first_form);
        // A file spoken of twice is tied to one event only.
        if (e && names.insert(e->file).second) {
            read.state.entries.push_back(std::move(*e));
        } else {
            // Also counts a repeated file name, whose first line stands, and a blank line.
            ++read.unreadable_lines;
        }
    }
    return read;
}

bool record_correction(SyncState& state, const EventKey& was, const EventKey& now) {
    bool found = false;
    for (SyncEntry& e : state.entries) {
        if (!e.event || e.approximate || e.corrected_to.value_or(*e.event) != was) continue;
        // Corrected back to what the file holds: nothing left to write.
        e.corrected_to = now == *e.event ? std::nullopt : std::optional(now);
        found = true;
    }
    return found;
}

}  // namespace qv

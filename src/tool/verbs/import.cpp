// import: the events of an iCalendar or CSV file added to the diary, those
// it holds already left out.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <istream>
#include <ostream>

#include "text/system_reason.h"
#include "tool/calendar_files/csv_events.h"
#include "tool/calendar_files/file_limit.h"
#include "tool/calendar_files/icalendar_events.h"
#include "tool/events/diary_files.h"
#include "tool/events/import_plan.h"
#include "tool/events/text_encoding.h"
#include "tool/file_format.h"
#include "tool/tool_errors.h"
#include "tool/tool_notes.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

std::string read_bounded(std::istream& in, const std::string& name) {
    std::string text;
    char buf[1 << 16];
    // The last read usually falls short and fails, yet gcount still tells of bytes to keep. A file
    // of 70 000 bytes comes as 65 536, then 4 464, then 0, which ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so an endless input is stopped at most one buffer past the
        // limit.
        if (text.size() > kMaxCalendarFileBytes)
            throw Failure{quoted(name) +
                          " dépasse 16 Mio (16 777 216 octets) ; rien n'a été importé"};
    }
    // Reaching the end sets eof and fail but not bad, which is kept for a real read error; a cut
    // file must not pass for a whole one.
    if (in.bad()) throw Failure{"lecture de " + quoted(name) + " interrompue"};
    return text;
}

std::string read_input(const std::string& name, std::istream& in) {
    if (name == "-") return read_bounded(in, "entrée standard");
    struct stat st;
    // A directory can open as a stream and fail only on reading, so it is told apart first. When
    // stat itself fails, the open below gives the reason.
    if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Failure{quoted(name) + " est un dossier, pas un fichier"};
    std::ifstream file(name, std::ios::binary);
    // errno must be read before another call can change it.
    if (!file) throw Failure{"impossible de lire " + quoted(name) + " : " + read_reason(errno)};
    return read_bounded(file, name);
}

// By --format, the file's name, or else its first line.
FileFormat input_format(const ToolOptions& o, const std::string& input, const std::string& text) {
    if (o.format) return *o.format;
    if (const auto by_name = format_by_name(input)) return *by_name;
    // Skips blanks and the bytes of a UTF-8 byte order mark before looking at the first line.
    const auto start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    // "begin:vcalendar" has 15 characters; a shorter or empty text cannot hold it and is taken as
    // CSV.
    if (start == std::string::npos || text.size() - start < 15) return FileFormat::csv;
    std::string head = text.substr(start, 15);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head == "begin:vcalendar" ? FileFormat::icalendar : FileFormat::csv;
}

int add_incoming(const ToolOptions& o, const std::string& name, const IncomingEvents& incoming,
                 VerbDiary& d, ToolStreams& io) {
    // The plan is made in full before the table is touched, so an error in it leaves the diary as
    // it was.
    const ImportPlan plan = plan_import(d.table, incoming.events, today_of(o));
    if (plan.error) throw Failure{quoted(name) + ", " + *plan.error + " ; rien n'a été importé"};
    for (const std::string& n : plan.notes) note(io.err, n);
    const int wanted = static_cast<int>(plan.added.size());

    if (o.dry_run) {
        io.out << "Essai : " << wanted << " événement(s) seraient ajoutés, " << plan.duplicates
               << " déjà présent(s) laissé(s) de côté ; rien n'est modifié.\n";
        for (const EventRecord& e : plan.added) io.out << event_line(e) << "\n";
        return 0;
    }
    // When the diary already holds every event, changed stays false and no save is made.
    if (wanted > 0) {
        add_to_table(d.table, plan.added);
        d.changed = true;
    }
    io.out << wanted << " événement(s) ajouté(s), " << plan.duplicates
           << " déjà présent(s) laissé(s) de côté.\n";
    return 0;
}

}  // namespace

// Reads and parses the whole input before the diary is locked, so that a slow standard input does
// not keep it busy and a faulty file is refused early.
VerbWork import_events(const ToolOptions& o, ToolStreams& io) {
    const std::string& input = o.operands.at(0);
    std::string name = input == "-" ? "entrée standard" : input;
    const DecodedText decoded = to_utf8_text(read_input(input, io.in));
    if (decoded.encoding == SourceEncoding::windows1252)
        note(io.err, quoted(name) + " n'est pas en UTF-8 : lu en Windows-1252");
    const std::string& text = decoded.utf8;
    IncomingEvents incoming = input_format(o, input, text) == FileFormat::icalendar
                                  ? events_from_icalendar(text, today_of(o))
                                  : events_from_csv(text);
    if (incoming.error)
        throw Failure{quoted(name) + ", " + *incoming.error + " ; rien n'a été importé"};
    for (const std::string& n : incoming.notes) note(io.err, n);
    // The name and events move into the work, as these locals end before it runs; the options stay
    // with the caller.
    return [&o, name = std::move(name), incoming = std::move(incoming)](
               VerbDiary& d, ToolStreams& out) { return add_incoming(o, name, incoming, d, out); };
}

}  // namespace qv

/*
 * Turns a command line into one command's run and its exit status. run_tool parses the arguments,
 * run_command settles the diary folder and dispatches, and the command writes results to io.out
 * and remarks to io.err. Commands report trouble by throwing: a UsageError becomes status 2 in
 * run_command, a Failure carries its own status up to run_tool. Commands that change the diary
 * take the lock before they load it and hold it until they return, so that what they save is based
 * on what they read.
 */
#include "tool/tool_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>

#include "console/cp437.h"
#include "dates/day_number.h"
#include "store/files.h"
#include "store/instance_lock.h"
#include "tool/agenda.h"
#include "tool/csv.h"
#include "tool/diary_files.h"
#include "tool/diary_location.h"
#include "tool/event_output.h"
#include "tool/event_verbs.h"
#include "tool/icalendar_writer.h"
#include "tool/import_plan.h"
#include "tool/output_file.h"
#include "tool/printable.h"
#include "tool/reminders/send_reminders.h"
#include "tool/sync.h"
#include "tool/text_encoding.h"
#include "tool/tool_options.h"
#include "tool/tool_output.h"

namespace qv {
namespace {

// The status for a busy diary is not among these: it is kDiaryBusy, which sync also compares with
// the status of a caught Failure.
constexpr int kFailure = 1;
constexpr int kBadUsage = 2;
constexpr int kConflicts = 3;

int agenda(const ToolOptions& o, ToolStreams& io) {
    Loaded l = load(o.folder, false);
    // The options replace the diary's own settings in memory only, as nothing is saved here. The
    // parser has limited both to 0 to 99, so the narrowing cast loses nothing.
    if (o.days_ahead) l.settings.days_ahead = static_cast<std::int16_t>(*o.days_ahead);
    if (o.days_overdue) l.settings.days_overdue = static_cast<std::int16_t>(*o.days_overdue);
    const CivilDate today = today_of(o);
    const std::vector<AgendaLine> lines = agenda_lines(*l.table, l.settings, today);
    if (o.output_format == OutputFormat::json) {
        // JSON goes through Occurrence, the form format_occurrences takes, so the whole list is
        // built before anything is written; the other formats are written line by line.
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

// Only s is lowered, so tail must be given in lower case: "AGENDA.CSV" matches ".csv", but a tail
// of ".CSV" would match nothing.
bool ends_with_nocase(const std::string& s, const std::string& tail) {
    // Without this test the index below would wrap around for a string shorter than the tail.
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // tolower is undefined for negative values, which a plain char may hold for accented
        // letters, hence the cast.
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    }
    return true;
}

int export_events(const ToolOptions& o, ToolStreams& io) {
    // Checked before anything is loaded or written, because replace_file would otherwise put the
    // export in place of the diary's own data.
    if (!o.output.empty() && is_diary_file(o.folder, o.output))
        throw Failure{quoted(o.output) + " est un fichier du journal (" + kDataFileName + " ou " +
                      kIndexFileName + ") : choisissez un autre fichier pour l'export"};
    const Loaded l = load(o.folder, false);
    const CivilDate today = today_of(o);
    std::vector<std::string> skipped;
    // Without --annees the movable feasts are computed for the current year alone, a range whose
    // two ends are equal.
    const auto events = events_for_export(
        *l.table, today, o.feast_years.value_or(YearRange{today.year, today.year}), skipped);
    // Remarks go to err so that an export sent to standard output holds nothing but the events.
    for (const std::string& s : skipped) note(io.err, "date impossible, non exporté : " + s);

    // An explicit --format wins over the file name. With standard output the name is empty, no
    // suffix matches, and the result is iCalendar.
    const FileFormat format = o.format.value_or(
        ends_with_nocase(o.output, ".csv") ? FileFormat::csv : FileFormat::icalendar);
    const std::string text =
        format == FileFormat::csv ? write_csv(events) : write_icalendar(events, std::time(nullptr));
    if (o.output.empty()) {
        io.out << text;  // its errors are seen when the command ends
        return 0;
    }
    if (const auto err = replace_file(o.output, text))
        throw Failure{"écriture de " + quoted(o.output) + " impossible : " + *err +
                      " ; le fichier n'a pas changé"};
    return 0;
}

// Every file is read whole; a bound keeps a hostile one from taking the
// memory and the time while quovarin is kept out.
constexpr std::size_t kMaxImportBytes = 16u << 20;

std::string read_bounded(std::istream& in, const std::string& name) {
    std::string text;
    char buf[1 << 16];
    // The last block usually fills only part of buf: read then reports failure although gcount is
    // above 0, so both are tested. A file of 70000 bytes gives 65536, then 4464, then 0, which
    // ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so text can pass the bound by at most one block before the
        // import is refused. A file of exactly 16777216 bytes is accepted.
        if (text.size() > kMaxImportBytes)
            throw Failure{quoted(name) +
                          " dépasse 16 Mio (16 777 216 octets) ; rien n'a été importé"};
    }
    // Reaching the end also sets failbit, so only badbit tells a broken read from a normal end.
    if (in.bad()) throw Failure{"lecture de " + quoted(name) + " interrompue"};
    return text;
}

std::string read_input(const std::string& name, std::istream& in) {
    if (name == "-") return read_bounded(in, "entrée standard");
    struct stat st;
    // Linux lets a folder be opened for reading and fails only at the read, so it is ruled out
    // first to give a clear message. A failed stat is left for the open below to report.
    if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Failure{quoted(name) + " est un dossier, pas un fichier"};
    std::ifstream file(name, std::ios::binary);
    if (!file) throw Failure{"impossible de lire " + quoted(name) + " : " + std::strerror(errno)};
    return read_bounded(file, name);
}

// Decides in order: the --format option, the suffix of the name, then the text itself. Standard
// input is named "-", which has no suffix, so without the option its text decides.
FileFormat input_format(const ToolOptions& o, const std::string& text) {
    if (o.format) return *o.format;
    if (ends_with_nocase(o.input, ".ics") || ends_with_nocase(o.input, ".ical"))
        return FileFormat::icalendar;
    if (ends_with_nocase(o.input, ".csv")) return FileFormat::csv;
    // Skips blanks and the three bytes of a UTF-8 byte order mark, so that either may come before
    // the header. The 15 compared below is the length of "begin:vcalendar"; text that starts
    // otherwise is taken as CSV.
    const auto start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool ical = start != std::string::npos && text.size() - start >= 15 &&
                      ends_with_nocase(text.substr(start, 15), "begin:vcalendar");
    return ical ? FileFormat::icalendar : FileFormat::csv;
}

// Reads and parses the whole input before taking the lock, so a slow standard input does not keep
// the diary locked and a malformed file is refused without touching it.
int import_events(const ToolOptions& o, ToolStreams& io) {
    const std::string name = o.input == "-" ? "entrée standard" : o.input;
    const DecodedText decoded = to_utf8_text(read_input(o.input, io.in));
    if (decoded.encoding == SourceEncoding::windows1252)
        note(io.err, quoted(name) + " n'est pas en UTF-8 : lu en Windows-1252");
    const std::string& text = decoded.utf8;
    const IncomingEvents incoming = input_format(o, text) == FileFormat::icalendar
                                        ? events_from_icalendar(text)
                                        : events_from_csv(text);
    if (incoming.error)
        throw Failure{quoted(name) + ", " + *incoming.error + " ; rien n'a été importé"};
    for (const std::string& n : incoming.notes) note(io.err, n);

    // Held until the function returns. The table must be loaded under it: one loaded earlier could
    // miss a change made meanwhile, and saving it would undo that change.
    const InstanceLock lock = lock_for_change(o.folder, "rien n'a été importé");
    Loaded l = load(o.folder, !o.dry_run);

    const ImportPlan plan = plan_import(*l.table, incoming.events, today_of(o));
    if (plan.error) throw Failure{quoted(name) + ", " + *plan.error + " ; rien n'a été importé"};
    for (const std::string& n : plan.notes) note(io.err, n);
    const int wanted = static_cast<int>(plan.added.size());

    // A trial goes through the same plan as a real import, so its counts and lines are those of
    // the events that would be added.
    if (o.dry_run) {
        io.out << "Essai : " << wanted << " événement(s) seraient ajoutés, " << plan.duplicates
               << " déjà présent(s) laissé(s) de côté ; rien n'est modifié.\n";
        for (const EventRecord& e : plan.added) io.out << event_line(e) << "\n";
        return 0;
    }
    // When every event is already present, nothing is saved.
    if (wanted > 0) {
        add_to_table(*l.table, plan.added);
        save_changes(o.folder, *l.table, l.settings, "rien n'a été importé");
    }
    io.out << wanted << " événement(s) ajouté(s), " << plan.duplicates
           << " déjà présent(s) laissé(s) de côté.\n";
    return 0;
}

int bad_usage(const UsageError& e, ToolStreams& io) {
    io.err << "quovarin-outil : " << printable(e.what) << "\nEssayez « quovarin-outil --help ».\n";
    return kBadUsage;
}

int sync(const ToolOptions& o, ToolStreams& io) {
    // The lock is made inside the try block but must last through the load and the sync, so an
    // optional declared outside holds it.
    std::optional<InstanceLock> lock;
    try {
        lock.emplace(lock_for_change(o.folder, "rien n'a été synchronisé", kDiaryBusy));
    } catch (const Failure& f) {
        // A timer meeting an open diary skips this run; the next one catches up.
        if (f.status == kDiaryBusy && o.only_if_free) return kDiaryBusy;
        // Without --si-libre the same failure goes on to run_tool, which prints its message. For a
        // busy diary the status is the same either way; only the message differs.
        throw;
    }
    Loaded l = load(o.folder, !o.dry_run);
    const SyncOutcome r = sync_with_vdir({o.folder, o.vdir, today_of(o), o.dry_run}, *l.table,
                                         l.settings, io.out, io.err);
    if (r.failure) throw Failure{*r.failure};
    // Conflicts do not make the run a failure: the sync has finished, and the separate status lets
    // a script notice them.
    return r.conflicts > 0 ? kConflicts : 0;
}

// Help and version are answered before any diary folder is looked for, so they work where there is
// no diary.
int run_command(const std::variant<ToolOptions, HelpAsked, VersionAsked, UsageError>& parsed,
                ToolStreams& io) {
    if (std::holds_alternative<HelpAsked>(parsed)) {
        io.out << kToolHelp;
        return 0;
    }
    if (std::holds_alternative<VersionAsked>(parsed)) {
        io.out << kToolVersion;
        return 0;
    }
    if (const UsageError* e = std::get_if<UsageError>(&parsed)) return bad_usage(*e, io);
    // A copy, because the folder may still have to be filled in. Only create_diary asks for a
    // folder without requiring the pair of files to be there.
    ToolOptions o = std::get<ToolOptions>(parsed);
    if (!o.folder_given)
        o.folder = diary_folder(
            o.command == ToolCommand::create_diary ? PairNeeded::no : PairNeeded::yes, io.err);
    try {
        switch (o.command) {
            case ToolCommand::agenda:
                return agenda(o, io);
            case ToolCommand::export_events:
                return export_events(o, io);
            case ToolCommand::import_events:
                return import_events(o, io);
            case ToolCommand::add_event:
                return add_event(o, io);
            case ToolCommand::list_events:
                return list_events(o, io);
            case ToolCommand::search_events:
                return search_events(o, io);
            case ToolCommand::delete_events:
                return delete_events(o, io);
            case ToolCommand::sync:
                return sync(o, io);
            case ToolCommand::create_diary:
                return create_diary(o, io);
            case ToolCommand::reminders:
                return send_reminders(o, io);
        }
    } catch (const UsageError& e) {
        // A command may find bad usage that the parser could not see; it ends with the same
        // message and status as a parsing error.
        return bad_usage(e, io);
    }
    return kFailure;
}

}  // namespace

int run_tool(const std::vector<std::string>& args, ToolStreams io) {
    int status = kFailure;
    try {
        status = run_command(parse_tool_options(args), io);
        // What could not be written is a failure, not a success: a cron job or
        // a script must learn that the agenda never reached its reader.
        io.out.flush();
        if (!io.out) {
            // Kept before the message is built, since making strings may change errno. A value of
            // 0 gives the message without a cause.
            const int err = errno;
            throw Failure{std::string("écriture sur la sortie standard impossible") +
                          (err == ENOSPC ? " : disque plein"
                           : err         ? std::string(" : ") + std::strerror(err)
                                         : std::string())};
        }
    } catch (const Failure& f) {
        io.err << "quovarin-outil : " << printable(f.what) << "\n";
        // Replaces the status the command returned, so a command that succeeded but whose output
        // was lost does not end with 0.
        status = f.status;
    } catch (const std::bad_alloc&) {
        io.err << "quovarin-outil : mémoire insuffisante\n";
        status = kFailure;
    }
    return status;
}

}  // namespace qv

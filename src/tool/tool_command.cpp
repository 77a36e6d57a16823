#include "tool/tool_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "console/cp437.h"
#include "dates/day_number.h"
#include "store/files.h"
#include "store/instance_lock.h"
#include "tool/agenda.h"
#include "tool/csv.h"
#include "tool/icalendar_writer.h"
#include "tool/import_plan.h"
#include "tool/output_file.h"
#include "tool/printable.h"
#include "tool/sync.h"
#include "tool/text_encoding.h"
#include "tool/tool_options.h"

namespace qv {
namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;
constexpr int kConflicts = 3;

// A message for the user, ending the command with status 1.
struct Failure {
    std::string what;
};

std::string quoted(const std::string& s) {
    return "« " + s + " »";
}

std::string describe_io(const IoFailure& f) {
    if (f.code == 100) return f.location + " : fichier trop court";
    if (f.code == 101) return f.location + " : disque plein";
    return f.location + " : " + std::strerror(f.code);
}

void check_folder(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Failure{"dossier " + quoted(folder) + " introuvable"};
}

struct Loaded {
    std::unique_ptr<EventTable> table = std::make_unique<EventTable>();
    Settings settings;
};

Loaded load(const std::string& folder, bool for_writing) {
    check_folder(folder);
    Loaded l;
    const LoadResult r = for_writing ? read_files(folder, *l.table, l.settings)
                                     : read_files_read_only(folder, *l.table, l.settings);
    const std::string where = " dans le dossier " + quoted(folder);
    switch (r.status) {
        case LoadStatus::loaded:
            return l;
        case LoadStatus::open_failed:
            throw Failure{std::string("impossible d'ouvrir ") + kDataFileName + " et " +
                          kIndexFileName + where +
                          (for_writing ? " en lecture et écriture" : " en lecture") +
                          " (fichiers absents ? « quovarin C » les crée au premier lancement)"};
        case LoadStatus::bad_count:
            throw Failure{std::string(kIndexFileName) + where +
                          " endommagé : " + std::to_string(r.bad_count) +
                          " événements annoncés (0 à 1000 possibles)"};
        case LoadStatus::not_regular:
            throw Failure{quoted(r.failure.location) + where +
                          " n'est pas un fichier ordinaire (tube, périphérique ou dossier)"};
        case LoadStatus::io_error:
            throw Failure{"erreur de lecture" + where + ", " + describe_io(r.failure)};
    }
    return l;
}

CivilDate today_of(const ToolOptions& o) {
    return o.today ? *o.today : system_today();
}

std::string event_line(const EventRecord& e) {
    return list_date(e.day, e.month, e.year) + " " +
           weekday_abbrev(compute_day_number(e.day, e.month, e.year)) + " " + to_utf8(e.text);
}

void note(ToolStreams& io, const std::string& what) {
    io.err << "quovarin-outil : note : " << printable(what) << "\n";
}

int agenda(const ToolOptions& o, ToolStreams& io) {
    Loaded l = load(o.folder, false);
    if (o.days_ahead) l.settings.days_ahead = static_cast<std::int16_t>(*o.days_ahead);
    if (o.days_overdue) l.settings.days_overdue = static_cast<std::int16_t>(*o.days_overdue);
    // https://no-color.org: any value but the empty one turns colours off.
    const char* no_color = std::getenv("NO_COLOR");
    const bool colour = io.out_is_terminal && !(no_color && *no_color);
    for (const AgendaLine& line : agenda_lines(*l.table, l.settings, today_of(o))) {
        io.out << (o.output_format == OutputFormat::tsv ? format_agenda_tsv(line)
                                                        : format_agenda_line(line, colour))
               << "\n";
    }
    return 0;
}

bool ends_with_nocase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    }
    return true;
}

int export_events(const ToolOptions& o, ToolStreams& io) {
    if (!o.output.empty() && is_diary_file(o.folder, o.output))
        throw Failure{quoted(o.output) + " est un fichier du journal (" + kDataFileName + " ou " +
                      kIndexFileName + ") : choisissez un autre fichier pour l'export"};
    const Loaded l = load(o.folder, false);
    const CivilDate today = today_of(o);
    std::vector<std::string> skipped;
    const auto events = events_for_export(
        *l.table, today, o.feast_years.value_or(YearRange{today.year, today.year}), skipped);
    for (const std::string& s : skipped) note(io, "date impossible, non exporté : " + s);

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
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxImportBytes)
            throw Failure{quoted(name) +
                          " dépasse 16 Mio (16 777 216 octets) ; rien n'a été importé"};
    }
    if (in.bad()) throw Failure{"lecture de " + quoted(name) + " interrompue"};
    return text;
}

std::string read_input(const std::string& name, std::istream& in) {
    if (name == "-") return read_bounded(in, "entrée standard");
    struct stat st;
    if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Failure{quoted(name) + " est un dossier, pas un fichier"};
    std::ifstream file(name, std::ios::binary);
    if (!file) throw Failure{"impossible de lire " + quoted(name) + " : " + std::strerror(errno)};
    return read_bounded(file, name);
}

FileFormat input_format(const ToolOptions& o, const std::string& text) {
    if (o.format) return *o.format;
    if (ends_with_nocase(o.input, ".ics") || ends_with_nocase(o.input, ".ical"))
        return FileFormat::icalendar;
    if (ends_with_nocase(o.input, ".csv")) return FileFormat::csv;
    const auto start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool ical = start != std::string::npos && text.size() - start >= 15 &&
                      ends_with_nocase(text.substr(start, 15), "begin:vcalendar");
    return ical ? FileFormat::icalendar : FileFormat::csv;
}

int import_events(const ToolOptions& o, ToolStreams& io) {
    const std::string name = o.input == "-" ? "entrée standard" : o.input;
    const DecodedText decoded = to_utf8_text(read_input(o.input, io.in));
    if (decoded.encoding == SourceEncoding::windows1252)
        note(io, quoted(name) + " n'est pas en UTF-8 : lu en Windows-1252");
    const std::string& text = decoded.utf8;
    const IncomingEvents incoming = input_format(o, text) == FileFormat::icalendar
                                        ? events_from_icalendar(text)
                                        : events_from_csv(text);
    if (incoming.error)
        throw Failure{quoted(name) + ", " + *incoming.error + " ; rien n'a été importé"};
    for (const std::string& n : incoming.notes) note(io, n);

    // Held to the end: quovarin must not start and load the old pair meanwhile.
    check_folder(o.folder);
    const auto lock = InstanceLock::acquire(o.folder);
    if (!lock)
        throw Failure{(InstanceLock::holder(o.folder) == "quovarin-outil"
                           ? "un autre quovarin-outil travaille dans le dossier " +
                                 quoted(o.folder) + " : attendez qu'il ait fini"
                           : "quovarin est lancé dans le dossier " + quoted(o.folder) +
                                 " : quittez-le avant d'importer") +
                      " ; rien n'a été importé"};
    Loaded l = load(o.folder, !o.dry_run);

    const ImportPlan plan = plan_import(*l.table, incoming.events, today_of(o));
    if (plan.error) throw Failure{quoted(name) + ", " + *plan.error + " ; rien n'a été importé"};
    for (const std::string& n : plan.notes) note(io, n);
    const int wanted = static_cast<int>(plan.added.size());

    if (o.dry_run) {
        io.out << "Essai : " << wanted << " événement(s) seraient ajoutés, " << plan.duplicates
               << " déjà présent(s) laissé(s) de côté ; rien n'est modifié.\n";
        for (const EventRecord& e : plan.added) io.out << event_line(e) << "\n";
        return 0;
    }
    if (wanted > 0) {
        add_to_table(*l.table, plan.added);
        // The pair replaced stays at hand, as F10 leaves it, should the import be unwanted.
        const SaveResult kept = keep_backup_copies(o.folder);
        if (kept.status != SaveStatus::saved)
            throw Failure{
                "impossible de garder la copie des fichiers (quovarin.don~, quovarin.idx~) "
                "dans le dossier " +
                quoted(o.folder) + ", " + describe_io(kept.failure) + " ; rien n'a été importé"};
        const SaveResult saved = write_files(o.folder, *l.table, l.settings);
        if (saved.status == SaveStatus::create_failed)
            throw Failure{"impossible d'écrire les fichiers dans le dossier " + quoted(o.folder) +
                          " ; rien n'a été importé"};
        if (saved.status == SaveStatus::io_error)
            throw Failure{"erreur d'écriture dans le dossier " + quoted(o.folder) + ", " +
                          describe_io(saved.failure) +
                          " ; les anciens fichiers sont restés intacts"};
    }
    io.out << wanted << " événement(s) ajouté(s), " << plan.duplicates
           << " déjà présent(s) laissé(s) de côté.\n";
    return 0;
}

int sync(const ToolOptions& o, ToolStreams& io) {
    check_folder(o.folder);
    const auto lock = InstanceLock::acquire(o.folder);
    if (!lock)
        throw Failure{(InstanceLock::holder(o.folder) == "quovarin-outil"
                           ? "un autre quovarin-outil travaille dans le dossier " +
                                 quoted(o.folder) + " : attendez qu'il ait fini"
                           : "quovarin est lancé dans le dossier " + quoted(o.folder) +
                                 " : quittez-le avant de synchroniser") +
                      " ; rien n'a été synchronisé"};
    Loaded l = load(o.folder, !o.dry_run);
    const SyncOutcome r = sync_with_vdir({o.folder, o.vdir, today_of(o), o.dry_run}, *l.table,
                                         l.settings, io.out, io.err);
    if (r.failure) throw Failure{*r.failure};
    return r.conflicts > 0 ? kConflicts : 0;
}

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
    if (const UsageError* e = std::get_if<UsageError>(&parsed)) {
        io.err << "quovarin-outil : " << printable(e->what)
               << "\nEssayez « quovarin-outil --help ».\n";
        return kBadUsage;
    }
    const ToolOptions& o = std::get<ToolOptions>(parsed);
    switch (o.command) {
        case ToolCommand::agenda:
            return agenda(o, io);
        case ToolCommand::export_events:
            return export_events(o, io);
        case ToolCommand::import_events:
            return import_events(o, io);
        case ToolCommand::sync:
            return sync(o, io);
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
            const int err = errno;
            throw Failure{std::string("écriture sur la sortie standard impossible") +
                          (err == ENOSPC ? " : disque plein"
                           : err         ? std::string(" : ") + std::strerror(err)
                                         : std::string())};
        }
    } catch (const Failure& f) {
        io.err << "quovarin-outil : " << printable(f.what) << "\n";
        status = kFailure;
    } catch (const std::bad_alloc&) {
        io.err << "quovarin-outil : mémoire insuffisante\n";
        status = kFailure;
    }
    return status;
}

}  // namespace qv

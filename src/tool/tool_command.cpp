#include "tool/tool_command.h"

#include <sys/stat.h>

#include <cerrno>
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
#include "tool/diary_files.h"
#include "tool/event_output.h"
#include "tool/event_verbs.h"
#include "tool/icalendar_writer.h"
#include "tool/import_plan.h"
#include "tool/tool_options.h"
#include "tool/tool_output.h"

namespace qv {
namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

int agenda(const ToolOptions& o, ToolStreams& io) {
    Loaded l = load(o.folder, false);
    if (o.days_ahead) l.settings.days_ahead = static_cast<std::int16_t>(*o.days_ahead);
    if (o.days_overdue) l.settings.days_overdue = static_cast<std::int16_t>(*o.days_overdue);
    const CivilDate today = today_of(o);
    const std::vector<AgendaLine> lines = agenda_lines(*l.table, l.settings, today);
    if (o.listing == OutputFormat::text) {
        for (const AgendaLine& line : lines)
            io.out << format_agenda_line(line, io.out_is_terminal) << "\n";
        return 0;
    }
    const std::int32_t t = compute_day_number(today.day, today.month, today.year);
    std::vector<Occurrence> list;
    for (const AgendaLine& line : lines) {
        const EventRecord& e = line.event;
        list.push_back(occurrence_on(e, compute_day_number(e.day, e.month, e.year), t, l.settings));
    }
    print(io.out, format_occurrences(list, o.listing, false));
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
    const Loaded l = load(o.folder, false);
    const CivilDate today = today_of(o);
    std::vector<std::string> skipped;
    const auto events = events_for_export(
        *l.table, today, o.feast_years.value_or(YearRange{today.year, today.year}), skipped);
    for (const std::string& s : skipped) note(io.err, "date impossible, non exporté : " + s);

    const FileFormat format = o.format.value_or(
        ends_with_nocase(o.output, ".csv") ? FileFormat::csv : FileFormat::icalendar);
    const std::string text =
        format == FileFormat::csv ? write_csv(events) : write_icalendar(events, std::time(nullptr));
    if (o.output.empty()) {
        io.out << text;
        io.out.flush();
        if (!io.out) throw Failure{"écriture sur la sortie standard impossible"};
        return 0;
    }
    std::ofstream file(o.output, std::ios::binary | std::ios::trunc);
    if (!file)
        throw Failure{"impossible de créer " + quoted(o.output) + " : " + std::strerror(errno)};
    file << text;
    file.close();
    if (!file)
        throw Failure{"écriture de " + quoted(o.output) + " interrompue : " + std::strerror(errno)};
    return 0;
}

std::string read_input(const std::string& name, std::istream& in) {
    std::ostringstream text;
    if (name == "-") {
        text << in.rdbuf();
        return text.str();
    }
    struct stat st;
    if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Failure{quoted(name) + " est un dossier, pas un fichier"};
    std::ifstream file(name, std::ios::binary);
    if (!file) throw Failure{"impossible de lire " + quoted(name) + " : " + std::strerror(errno)};
    text << file.rdbuf();
    if (file.bad()) throw Failure{"lecture de " + quoted(name) + " interrompue"};
    return text.str();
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
    const std::string text = read_input(o.input, io.in);
    const IncomingEvents incoming = input_format(o, text) == FileFormat::icalendar
                                        ? events_from_icalendar(text)
                                        : events_from_csv(text);
    if (incoming.error)
        throw Failure{quoted(name) + ", " + *incoming.error + " ; rien n'a été importé"};
    for (const std::string& n : incoming.notes) note(io.err, n);

    const InstanceLock lock = lock_for_change(o.folder, "rien n'a été importé");
    Loaded l = load(o.folder, !o.dry_run);

    const ImportPlan plan = plan_import(*l.table, incoming.events, today_of(o));
    if (plan.error) throw Failure{quoted(name) + ", " + *plan.error + " ; rien n'a été importé"};
    for (const std::string& n : plan.notes) note(io.err, n);
    const int room = MAX_EVENTS - l.table->event_count;
    const int wanted = static_cast<int>(plan.added.size());
    if (wanted > room)
        throw Failure{std::to_string(wanted) +
                      " événements nouveaux, mais la table n'a de place que pour " +
                      std::to_string(room) + " (1000 au plus) ; rien n'a été importé"};

    if (o.dry_run) {
        io.out << "Essai : " << wanted << " événement(s) seraient ajoutés, " << plan.duplicates
               << " déjà présent(s) laissé(s) de côté ; rien n'est modifié.\n";
        for (const EventRecord& e : plan.added) io.out << event_line(e) << "\n";
        return 0;
    }
    if (wanted > 0) {
        add_to_table(*l.table, plan.added);
        save_changes(o.folder, *l.table, l.settings, "rien n'a été importé");
    }
    io.out << wanted << " événement(s) ajouté(s), " << plan.duplicates
           << " déjà présent(s) laissé(s) de côté.\n";
    return 0;
}

int bad_usage(const UsageError& e, ToolStreams& io) {
    io.err << "quovarin-outil : " << e.what << "\nEssayez « quovarin-outil --help ».\n";
    return kBadUsage;
}

}  // namespace

int run_tool(const std::vector<std::string>& args, ToolStreams io) {
    const auto parsed = parse_tool_options(args);
    if (std::holds_alternative<HelpAsked>(parsed)) {
        io.out << kToolHelp;
        return 0;
    }
    if (const UsageError* e = std::get_if<UsageError>(&parsed)) return bad_usage(*e, io);
    const ToolOptions& o = std::get<ToolOptions>(parsed);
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
        }
    } catch (const UsageError& e) {
        return bad_usage(e, io);
    } catch (const Failure& f) {
        io.err << "quovarin-outil : " << f.what << "\n";
    } catch (const std::bad_alloc&) {
        io.err << "quovarin-outil : mémoire insuffisante\n";
    }
    return kFailure;
}

}  // namespace qv

// The command line of quovarin-outil.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "dates/civil_date.h"
#include "tool/export_events.h"

namespace qv {

enum class ToolCommand {
    agenda,
    export_events,
    import_events,
    add_event,
    list_events,
    search_events,
    delete_events,
    sync,
    create_diary,
    reminders
};
enum class FileFormat { icalendar, csv };
// How agenda, liste and chercher print their events.
enum class OutputFormat { text, tsv, json };

struct ToolOptions {
    ToolCommand command = ToolCommand::agenda;
    std::string folder = ".";
    bool folder_given = false;  // --dossier; else the folder is looked for
    std::optional<CivilDate> today;
    std::optional<int> days_ahead, days_overdue;      // agenda, rappels
    OutputFormat output_format = OutputFormat::text;  // agenda, liste, chercher
    std::optional<FileFormat> format;                 // export, import
    std::string output;                               // export; empty: standard output
    std::optional<YearRange> feast_years;             // export
    std::string input;                                // import; "-": standard input
    bool dry_run = false;                             // import, ajouter, supprimer, sync
    std::vector<std::string> operands;                // ajouter: date and text; chercher: words
    std::optional<CivilDate> from, to;                // liste
    std::optional<CivilDate> event_date;              // supprimer: --date names the events' day
    std::optional<std::string> text_words;            // supprimer
    bool all = false;                                 // supprimer
    std::string vdir;                                 // sync
    bool only_if_free = false;                        // sync: quiet when the diary is busy
};

struct HelpAsked {};
struct VersionAsked {};
struct UsageError {
    std::string what;
};

std::variant<ToolOptions, HelpAsked, VersionAsked, UsageError> parse_tool_options(
    const std::vector<std::string>& args);

// The day the commands take as today: --date, or the system's.
CivilDate today_of(const ToolOptions& o);

extern const char* const kToolHelp;
extern const char* const kToolVersion;

}  // namespace qv

// The command line of quovarin-outil.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tool/civil_date.h"
#include "tool/export_events.h"

namespace qv {

enum class ToolCommand { agenda, export_events, import_events, sync };
enum class FileFormat { icalendar, csv };
// How a command prints what it lists.
enum class OutputFormat { text, tsv };

struct ToolOptions {
    ToolCommand command = ToolCommand::agenda;
    std::string folder = ".";
    std::optional<CivilDate> today;
    std::optional<int> days_ahead, days_overdue;      // agenda
    OutputFormat output_format = OutputFormat::text;  // agenda
    std::optional<FileFormat> format;                 // export, import
    std::string output;                               // export; empty: standard output
    std::optional<YearRange> feast_years;             // export
    std::string input;                                // import; "-": standard input
    std::string vdir;                                 // sync
    bool dry_run = false;                             // import, sync
};

struct HelpAsked {};
struct VersionAsked {};
struct UsageError {
    std::string what;
};

std::variant<ToolOptions, HelpAsked, VersionAsked, UsageError> parse_tool_options(
    const std::vector<std::string>& args);

extern const char* const kToolHelp;
extern const char* const kToolVersion;

}  // namespace qv

// What the command line asks of one verb, as its handler receives it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dates/civil_date.h"
#include "tool/events/export_events.h"
#include "tool/output/event_output.h"
#include "tool/planner/planner_holidays.h"
#include "tool/planner/planner_period.h"
#include "tool/tool_errors.h"

namespace qv {

enum class FileFormat { icalendar, csv };

// A day option as typed: its words count from today, known once the line is read.
struct TypedDay {
    std::string option, typed;
};

struct ToolOptions {
    std::string verb;  // as typed: "agenda", "import"...
    std::string folder = ".";
    bool folder_given = false;  // --dossier; else the folder is looked for
    std::optional<CivilDate> today;
    std::optional<int> days_ahead, days_overdue;      // agenda, rappels
    OutputFormat output_format = OutputFormat::text;  // agenda, liste, chercher
    std::optional<FileFormat> format;                 // export, import
    std::string output;                               // export, planning; empty: standard output
    std::optional<YearRange> feast_years;             // export
    bool dry_run = false;                             // import, ajouter, supprimer, sync
    std::vector<std::string> operands;                // as the verb's usage names them
    std::optional<CivilDate> from, to;                // liste
    std::optional<CivilDate> event_date;              // supprimer, modifier
    std::optional<std::string> text_words;            // supprimer, modifier
    bool all = false;                                 // supprimer
    std::optional<CivilDate> new_date;                // modifier
    std::optional<std::string> new_text;              // modifier
    bool only_if_free = false;                        // sync: quiet when the diary is busy
    std::vector<TypedDay> typed_days;                 // --de, --a, --jour, --jour-nouveau as typed
    std::vector<std::string> date_notes;              // days past their month's end, as taken
    std::optional<PlannerPeriod> planner_period;      // planning: --annee or --mois
    std::optional<PlannerFormat> planner_format;      // planning
    std::optional<HolidayRegion> holidays;            // planning: --feries, --sans-feries
    bool neutral = false;                             // planning: no critical window
    PaperSize paper = PaperSize::a4;                  // planning
};

// The day the commands take as today: --date, or the system's.
CivilDate today_of(const ToolOptions& o);

}  // namespace qv

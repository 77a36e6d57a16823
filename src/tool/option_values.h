// The values of the companion's options, checked and set into the options.
#pragma once

#include <optional>
#include <string>

#include "tool/tool_options.h"

namespace qv {

using OptionError = std::optional<std::string>;

OptionError set_folder(ToolOptions& o, const std::string& v);
OptionError set_today(ToolOptions& o, const std::string& v);
OptionError set_days_ahead(ToolOptions& o, const std::string& v);
OptionError set_days_overdue(ToolOptions& o, const std::string& v);
OptionError set_output_format(ToolOptions& o, const std::string& v);
OptionError set_file_format(ToolOptions& o, const std::string& v);
OptionError set_from(ToolOptions& o, const std::string& v);
OptionError set_to(ToolOptions& o, const std::string& v);
OptionError set_event_date(ToolOptions& o, const std::string& v);
OptionError set_text_words(ToolOptions& o, const std::string& v);
OptionError set_all(ToolOptions& o, const std::string& v);
OptionError set_new_date(ToolOptions& o, const std::string& v);
OptionError set_new_text(ToolOptions& o, const std::string& v);
OptionError set_output(ToolOptions& o, const std::string& v);
OptionError set_feast_years(ToolOptions& o, const std::string& v);
OptionError set_dry_run(ToolOptions& o, const std::string& v);
OptionError set_planner_year(ToolOptions& o, const std::string& v);
OptionError set_planner_months(ToolOptions& o, const std::string& v);
OptionError set_planner_format(ToolOptions& o, const std::string& v);
OptionError set_holidays(ToolOptions& o, const std::string& v);
OptionError set_no_holidays(ToolOptions& o, const std::string& v);
OptionError set_neutral(ToolOptions& o, const std::string& v);
OptionError set_paper(ToolOptions& o, const std::string& v);
OptionError set_only_if_free(ToolOptions& o, const std::string& v);

// --de, --a, --jour and --jour-nouveau, which may name a day in words, counted from today:
// known only once the whole line (and its --date) is read.
OptionError resolve_days(ToolOptions& o);

}  // namespace qv

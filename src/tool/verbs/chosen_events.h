// The events a verb works on, chosen by --jour and --texte as supprimer and
// modifier take them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/event_record.h"
#include "tool/tool_options.h"

namespace qv {

struct EventChoice {
    std::optional<CivilDate> day;
    std::vector<std::string> words;
};

// The choice the options make: a UsageError naming `verb` when they make none.
EventChoice event_choice(const ToolOptions& o, const std::string& verb);

// The slots of the events of that day holding all the words, in table order.
std::vector<int> chosen_events(const EventTable& table, const EventChoice& choice);

// One line per slot, as the list shows the event, each after `indent`.
std::string lines_of(const EventTable& table, const std::vector<int>& slots,
                     const std::string& indent);

}  // namespace qv

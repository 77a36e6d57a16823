// The companion's verbs and options, one entry each: the command line is
// parsed, dispatched and explained from them, and the shell completions
// follow them (a test holds the completions to this table).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tool/output/tool_streams.h"
#include "tool/tool_options.h"
#include "tool/verb_work.h"

namespace qv {

// What a shell offers for an option's value or a verb's operands.
// days: the day words (aujourd'hui, demain, lundi...), offered where a day is expected.
enum class Completion { nothing, folders, files, calendar_files, words, days };

struct VerbEntry {
    const char* name;
    const char* operands;            // as the usage line names them; "" when it takes none
    int min_operands, max_operands;  // max_operands < 0: no bound
    const char* operand_error;       // their number is wrong; nullptr: "argument en trop"
    Completion operand_completion;
    const char* help;
    // Checks the options and reads what the work needs, before the diary is
    // opened; throws Failure or UsageError.
    VerbWork (*prepare)(const ToolOptions&, ToolStreams&);
    DiaryAccess access;
    const char* refused = "";  // ends a refusal's message: "rien n'a été ajouté"
    int busy_status = 1;       // when the diary is held by another program
    // The operands are typed words, read in the locale's character set; else
    // names of files or folders, whose bytes are kept.
    bool word_operands = false;
    // Writes UTF-8 whatever the locale (iCalendar, a PDF); nullptr: never.
    bool (*writes_utf8)(const ToolOptions&) = nullptr;
    const char* details = nullptr;  // more for its own --help only
};

// Sets an option's value into the options; a message when it is not one.
using SetOption = std::optional<std::string> (*)(ToolOptions& o, const std::string& value);

struct OptionEntry {
    const char* name;
    const char* value;  // as the help names it; nullptr: a flag
    // The verbs it applies to, blank-separated; nullptr: every verb, and
    // before one; "": only before a verb (--version).
    const char* verbs;
    const char* help;
    Completion completion;
    const char* words;  // what Completion::words offers, blank-separated
    SetOption set;      // nullptr: --help and --version, which end the parsing
};

std::span<const VerbEntry> verb_table();
std::span<const OptionEntry> option_table();

const VerbEntry* verb_named(std::string_view name);

// With an empty `verb`: the option may come where no verb is named.
bool applies_to(const OptionEntry& option, std::string_view verb);

// The option of that name that applies to `verb`; any of that name when
// `verb` is empty.
const OptionEntry* option_named(std::string_view name, std::string_view verb);

// "agenda, export, ... ou sync": the verbs as a message lists them.
std::string verb_list(const char* last_joint);

}  // namespace qv

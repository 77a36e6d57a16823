/*
 * Turns the words of the command line into options, a request for help or the version, or a usage
 * error. The words are gone through twice: a first pass finds the verb, so that options placed
 * before it can be checked against it, and a second handles them in order, stopping at the first
 * help, version or error. The operand count and the days are checked once all words are read.
 */
#include "tool/command_line.h"

#include "tool/option_values.h"
#include "tool/verb_table.h"

namespace qv {
namespace {

// "-" is standard input and "-3" three days ago, not options.
bool is_option_word(const std::string& arg) {
    // Digits alone after the dash make "-3" an ordinary word, while "-3x" is an option. "--"
    // counts as an option too, hence its own test earlier in the parsing loop.
    return arg != "-" && arg.starts_with("-") &&
           arg.find_first_not_of("0123456789", 1) != std::string::npos;
}

std::string name_of(const std::string& arg) {
    return arg.substr(0, arg.find('='));
}

// The option's value is the next word, not joined by "=".
bool value_follows(const std::string& arg) {
    // An unknown option is taken to have no value, so the word after it may be found as the verb.
    const OptionEntry* any = option_named(name_of(arg), "");
    return any && any->value && arg.find('=') == std::string::npos;
}

// The verb is the first word that is neither an option nor an option's value.
std::string verb_word(const std::vector<std::string>& args) {
    // Gives the word as typed, known or not; callers look it up in the verb table. A value is
    // skipped whatever it looks like, as take_option also does, so both passes settle on the same
    // word.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!is_option_word(args[i])) return args[i];
        if (value_follows(args[i])) ++i;
    }
    return "";
}

bool is_help(const std::string& arg) {
    return arg == "--help" || arg == "-h" || arg == "--aide";
}

struct Parser {
    const std::vector<std::string>& args;
    std::size_t i = 0;
    ToolOptions opts;

    // Leaves `i` on the last word it used, the option or its value, and the caller's loop steps
    // past it. The value starts after the first "=": "--name=a=b" gives "a=b", and "--name=" an
    // empty value.
    std::optional<UsageError> take_option() {
        const std::string& arg = args[i];
        const std::string name = name_of(arg);
        const OptionEntry* any = option_named(name, "");
        if (!any || !any->set) return UsageError{"option inconnue « " + name + " »"};
        std::string value;
        const auto equals = arg.find('=');
        if (any->value && equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (any->value) {
            if (i + 1 >= args.size()) return UsageError{"l'option " + name + " attend une valeur"};
            value = args[++i];
        } else if (equals != std::string::npos) {
            return UsageError{"l'option " + name + " ne prend pas de valeur"};
        }
        // The first lookup tells whether the option exists and takes a value; this one whether it
        // applies to the verb. With no known verb the general entry serves, and parse_words ends
        // in an error anyway.
        const OptionEntry* entry = opts.verb.empty() ? any : option_named(name, opts.verb);
        if (!entry) return UsageError{"l'option " + name + " ne s'applique pas à " + opts.verb};
        if (auto error = entry->set(opts, value)) return UsageError{*error};
        return std::nullopt;
    }
};

// Needs a known verb, since the lookup is dereferenced untested; parse_words returns earlier when
// there is none. A negative maximum means no upper limit.
std::optional<UsageError> check_operands(const ToolOptions& o) {
    const VerbEntry& verb = *verb_named(o.verb);
    const int n = static_cast<int>(o.operands.size());
    if (n >= verb.min_operands && (verb.max_operands < 0 || n <= verb.max_operands))
        return std::nullopt;
    if (verb.operand_error) return UsageError{verb.operand_error};
    return UsageError{"argument en trop « " + o.operands[0] + " »"};
}

}  // namespace

namespace {

std::variant<ToolOptions, HelpAsked, VersionAsked, UsageError> parse_words(
    const std::vector<std::string>& args) {
    Parser p{args, 0, {}};
    const std::string verb = verb_word(args);
    if (verb_named(verb)) p.opts.verb = verb;
    bool verb_seen = false;
    for (; p.i < args.size(); ++p.i) {
        const std::string& arg = args[p.i];
        if (is_help(arg)) return HelpAsked{p.opts.verb};
        if (arg == "--version") return VersionAsked{};
        if (arg == "--" && verb_seen) {
            p.opts.operands.insert(p.opts.operands.end(), args.begin() + static_cast<long>(p.i) + 1,
                                   args.end());
            break;
        }
        if (is_option_word(arg)) {
            if (auto error = p.take_option()) return *error;
        } else if (verb_seen) {
            p.opts.operands.push_back(arg);
        } else if (p.opts.verb.empty()) {
            return UsageError{"commande inconnue « " + arg + " » (" + verb_list(" ou ") + ")"};
        } else {
            // The first plain word is the one verb_word found, already stored, so it is just
            // marked as passed; later ones are operands.
            verb_seen = true;
        }
    }
    if (p.opts.verb.empty()) return UsageError{"commande manquante (" + verb_list(" ou ") + ")"};
    if (auto error = check_operands(p.opts)) return *error;
    if (auto error = resolve_days(p.opts)) return UsageError{*error};
    return p.opts;
}

}  // namespace

std::variant<ToolOptions, HelpAsked, VersionAsked, UsageError> parse_tool_options(
    const std::vector<std::string>& args) {
    auto parsed = parse_words(args);
    if (UsageError* e = std::get_if<UsageError>(&parsed)) {
        // `e` points into `parsed`, so the verb set here is part of what is returned.
        if (const std::string verb = verb_word(args); verb_named(verb)) e->verb = verb;
    }
    return parsed;
}

}  // namespace qv

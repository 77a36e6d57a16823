/*
 * Turns the argument list into ToolOptions, a request for help or version, or a UsageError
 * describing the first problem found. One pass over the arguments stores what can be decided at
 * once and sets aside what depends on the command or on --date: the format, the --de and --a days,
 * and which options were used. These are settled after the loop, so options may come before or
 * after the command. Last, the operands are checked against the command. Nothing here touches the
 * diary.
 */
#include "tool/tool_options.h"

#include <charconv>
#include <ctime>

#include "tool/date_words.h"

namespace qv {

// Written by hand, not built from the tables below. A new command needs its lines here, an entry
// in kCommands, its name in kCommandList and a case in run_command; a changed default or limit
// must be changed here too.
const char* const kToolHelp =
    "Usage : quovarin-outil COMMANDE [OPTIONS]\n"
    "Compagnon de quovarin : travaille sans écran sur quovarin.don et quovarin.idx.\n"
    "\n"
    "Commandes :\n"
    "  agenda           affiche les événements de la fenêtre critique (en retard,\n"
    "                   du jour, à venir), un par ligne, dans l'ordre des dates\n"
    "  export           écrit les événements en iCalendar (.ics) ou en CSV\n"
    "  import FICHIER   ajoute les événements d'un fichier iCalendar ou CSV\n"
    "                   (« - » : l'entrée standard)\n"
    "  ajouter JOUR TEXTE...\n"
    "                   ajoute un événement (JJ/MM pour un anniversaire, texte\n"
    "                   commençant par « * » ; PAQUES, ASCENSION, PENTECOTE sans date)\n"
    "  liste            les événements de --de à --a (par défaut les 30 jours à venir)\n"
    "  chercher MOT...  les événements dont le texte contient tous les mots\n"
    "                   (majuscules et accents indifférents ; code 1 si aucun)\n"
    "  supprimer        supprime les événements choisis par --date et --texte\n"
    "  sync DOSSIER     synchronise les événements avec un dossier vdir (les\n"
    "                   fichiers .ics que vdirsyncer tient à jour avec un serveur\n"
    "                   CalDAV), dans les deux sens\n"
    "  creer            crée un journal vide (quovarin.don et quovarin.idx)\n"
    "  rappels          une notification du bureau par événement de la fenêtre\n"
    "                   critique, une seule fois par jour\n"
    "\n"
    "Options :\n"
    "  --dossier DOSSIER    dossier des fichiers (par défaut QUOVARIN_DOSSIER, sinon la\n"
    "                       ligne « dossier = » de ~/.config/quovarines/quovarines.conf,\n"
    "                       sinon le dossier courant)\n"
    "  --date JOUR          date du jour à utiliser au lieu de celle du système\n"
    "                       (supprimer : date des événements à supprimer)\n"
    "  --avance N           agenda, rappels : jours à venir (0 à 99, par défaut ceux du\n"
    "                       fichier)\n"
    "  --retard N           agenda, rappels : jours de retard (0 à 99, par défaut ceux\n"
    "                       du fichier)\n"
    "  --format ics|csv     export et import : format (sinon d'après le nom du fichier)\n"
    "  --format text|tsv|json\n"
    "                       agenda, liste, chercher : lignes alignées (par défaut), champs\n"
    "                       séparés par des tabulations (date AAAA-MM-JJ, jours, urgence,\n"
    "                       texte) ou tableau JSON\n"
    "  --de JOUR            liste : premier jour (par défaut aujourd'hui)\n"
    "  --a JOUR             liste : dernier jour (par défaut 30 jours après le premier)\n"
    "  --texte MOTS         supprimer : les événements dont le texte contient ces mots\n"
    "  --tous               supprimer : tous les événements choisis, même plusieurs\n"
    "  --sortie FICHIER     export : fichier à écrire (par défaut la sortie standard)\n"
    "  --annees AAAA[-AAAA] export : années des fêtes mobiles (par défaut l'année en cours)\n"
    "  --essai              import, ajouter, supprimer, sync, rappels : montre ce qui\n"
    "                       serait fait sans rien modifier\n"
    "  --si-libre           sync : code 75 sans message quand quovarin tient le journal\n"
    "  --help               affiche cette aide\n"
    "  --version            affiche la version\n"
    "\n"
    "JOUR : JJ/MM/AAAA, AAAA-MM-JJ, JJ/MM (la prochaine fois, aujourd'hui compris),\n"
    "aujourd'hui, demain, après-demain, hier, lundi…dimanche (le prochain, pas\n"
    "aujourd'hui), +N ou -N jours.\n"
    "\n"
    "Codes de sortie : 0 réussite, 1 échec (message sur la sortie d'erreur),\n"
    "2 mauvaise utilisation, 3 sync terminée avec des conflits (les deux versions\n"
    "gardées, chaque conflit décrit sur la sortie d'erreur), 75 sync refusée parce\n"
    "que quovarin tient le journal (la suivante fera le travail).\n"
    "Variables d'environnement : QUOVARIN_DOSSIER, le dossier du journal ; NO_COLOR\n"
    "(non vide) supprime les couleurs.\n";

const char* const kToolVersion = "quovarin-outil (Quovarines) 1.0\n";

namespace {

// The whole string must be a number that fits an int: "12x" stops before the end and "99999999999"
// overflows, so both give nothing. A minus sign is accepted, a plus sign or a leading space is
// not, so callers check the range themselves.
std::optional<int> whole_number(const std::string& s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// One year or two joined by a dash: "2024" gives 2024 to 2024 and "2024-2026" both ends.
// "2026-2024", "2024-" and "-2024" give nothing, the last two because one side of the dash is
// empty.
std::optional<YearRange> year_range(const std::string& s) {
    const auto dash = s.find('-');
    // Without a dash, find gives npos and substr takes the whole string, which then serves as both
    // ends.
    const auto first = whole_number(s.substr(0, dash));
    const auto last = dash == std::string::npos ? first : whole_number(s.substr(dash + 1));
    if (!first || !last || !year_in_range(*first) || !year_in_range(*last) || *first > *last)
        return std::nullopt;
    return YearRange{*first, *last};
}

// The state of the pass over the arguments. args is a reference, so the list must outlive the
// parser.
struct Parser {
    explicit Parser(const std::vector<std::string>& a) : args(a) {}
    const std::vector<std::string>& args;
    // Shared by the main loop and value(), which moves it forward when an option's value is a
    // separate argument.
    std::size_t i = 0;
    ToolOptions opts;
    // Empty until the first free word is met; that word is the command and the later ones are
    // operands.
    std::optional<ToolCommand> command;
    std::vector<std::string> operands;

    // The value of an option, given as "--name value" or "--name=value".
    std::optional<std::string> value(const std::string& name, const std::string& arg) {
        // "--date=" gives an empty value, not a missing one; refusing it is left to each option.
        if (arg.size() > name.size() && arg[name.size()] == '=') return arg.substr(name.size() + 1);
        if (i + 1 >= args.size()) return std::nullopt;
        // Takes the next argument whatever it looks like and steps over it, so the main loop never
        // sees it as an option. In "--avance --essai" the value is "--essai", which is then
        // refused as a number.
        return args[++i];
    }
};

// The name must be followed by the end or by "=", not merely begin the argument; otherwise "--a"
// would also match "--avance=3" and "--annees".
bool is_option(const std::string& arg, const char* name) {
    return arg == name || (arg.starts_with(name) && arg.size() > std::string(name).size() &&
                           arg[std::string(name).size()] == '=');
}

struct CommandName {
    const char* name;
    ToolCommand command;
};

// Read in both directions: command_named finds the command for a typed word, command_name the word
// to quote in a message.
constexpr CommandName kCommands[] = {
    {"agenda", ToolCommand::agenda},           {"export", ToolCommand::export_events},
    {"import", ToolCommand::import_events},    {"ajouter", ToolCommand::add_event},
    {"liste", ToolCommand::list_events},       {"chercher", ToolCommand::search_events},
    {"supprimer", ToolCommand::delete_events}, {"sync", ToolCommand::sync},
    {"creer", ToolCommand::create_diary},      {"rappels", ToolCommand::reminders},
};

// The names of kCommands again as prose for messages, to be kept in step by hand.
constexpr const char* kCommandList =
    "agenda, export, import, ajouter, liste, chercher, supprimer, sync, creer ou rappels";

const char* command_name(ToolCommand c) {
    for (const CommandName& n : kCommands) {
        if (n.command == c) return n.name;
    }
    return "";
}

// Exact comparison: capitals and abbreviations are not recognised.
std::optional<ToolCommand> command_named(const std::string& name) {
    for (const CommandName& n : kCommands) {
        if (name == n.name) return n.command;
    }
    return std::nullopt;
}

// A date or date words, counted from `today`, in the diary's years.
std::optional<CivilDate> diary_date(const std::string& s, const CivilDate& today) {
    const auto d = typed_day(s, today);
    // typed_day may understand a day outside the diary's years, for instance through a large day
    // count, so the year is checked on the result.
    if (!d || !year_in_range(d->year)) return std::nullopt;
    return d;
}

std::string not_a_day(const std::string& option, const std::string& value) {
    return option + " : « " + value + " » n'est pas un jour de 1900 à 2099 (" + kDayForms + ")";
}

// "-3" is three days ago, not an option.
bool is_day_count(const std::string& arg) {
    // A lone "-" does not count, as it stands for standard input, and neither does "-3j", which
    // has something other than digits after the sign.
    return arg.size() > 1 && arg[0] == '-' &&
           arg.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The system date, local time.
CivilDate system_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts months from 0 and years from 1900: tm_mon 11 and tm_year 126 make month 12 of
    // 2026.
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

}  // namespace

// Without --date the clock is read on each call, so a command that needs one day throughout calls
// this once and keeps the result, as agenda and export_events do.
CivilDate today_of(const ToolOptions& o) {
    return o.today ? *o.today : system_today();
}

std::variant<ToolOptions, HelpAsked, VersionAsked, UsageError> parse_tool_options(
    const std::vector<std::string>& args) {
    Parser p(args);
    // An option met on the line with the commands it suits. The check waits until the loop is over
    // because the command may come later, as in "--essai import f.ics".
    struct Used {
        std::string name;
        std::vector<ToolCommand> for_commands;
    };
    std::vector<Used> used;
    std::optional<std::string> format;
    struct TypedDay {
        std::string option, value;
    };
    // The --de and --a values as typed, turned into dates once --date is known.
    std::vector<TypedDay> days;
    for (; p.i < args.size(); ++p.i) {
        const std::string& arg = args[p.i];
        // Answers at once, whatever follows. An error earlier on the line has already been
        // returned, so "--help --xyz" shows the help but "--xyz --help" the error.
        if (arg == "--help" || arg == "-h" || arg == "--aide") return HelpAsked{};
        if (arg == "--version") return VersionAsked{};
        if (arg == "--essai") {
            p.opts.dry_run = true;
            used.push_back(
                {arg,
                 {ToolCommand::import_events, ToolCommand::add_event, ToolCommand::delete_events,
                  ToolCommand::sync, ToolCommand::reminders}});
            continue;
        }
        if (arg == "--si-libre") {
            p.opts.only_if_free = true;
            used.push_back({arg, {ToolCommand::sync}});
            continue;
        }
        if (arg == "--tous") {
            p.opts.all = true;
            used.push_back({arg, {ToolCommand::delete_events}});
            continue;
        }
        // Everything after "--" is an operand, so that a text may begin with "-".
        if (arg == "--" && p.command) {
            // Reached only once the command is known; an earlier "--" falls through and is refused
            // as an unknown option.
            p.operands.insert(p.operands.end(), args.begin() + static_cast<long>(p.i) + 1,
                              args.end());
            break;
        }
        // Tested before the options so that "ajouter -3 TEXTE" keeps "-3" as its day. A form such
        // as "+3" has no leading dash and passes here as well.
        if (arg == "-" || !arg.starts_with("-") || is_day_count(arg)) {
            if (p.command) {
                p.operands.push_back(arg);
            } else if (const auto c = command_named(arg)) {
                p.command = *c;
            } else {
                return UsageError{"commande inconnue « " + arg + " » (" + kCommandList + ")"};
            }
            continue;
        }
        // Without "=" find gives npos, and the name is the whole argument.
        const std::string name = arg.substr(0, arg.find('='));
        // An option listed here also needs a branch below; without one its value would be taken
        // and silently dropped.
        static const std::vector<std::string> with_value = {
            "--dossier", "--date",   "--avance", "--retard", "--format",
            "--sortie",  "--annees", "--de",     "--a",      "--texte"};
        bool known = false;
        for (const std::string& o : with_value) known = known || is_option(arg, o.c_str());
        if (!known) return UsageError{"option inconnue « " + name + " »"};
        // Called only for a known option, since it may step over the next argument.
        const auto v = p.value(name, arg);
        if (!v) return UsageError{"l'option " + name + " attend une valeur"};
        // This option and --date are not recorded in used, because they are accepted with every
        // command.
        if (name == "--dossier") {
            if (v->empty()) return UsageError{"--dossier : nom de dossier vide"};
            p.opts.folder = *v;
            p.opts.folder_given = true;
        } else if (name == "--date") {
            // Its words count from the system's day.
            p.opts.today = diary_date(*v, system_today());
            // diary_date leaves today empty when the words are not understood, and that is the
            // error tested here.
            if (!p.opts.today) return UsageError{not_a_day(name, *v)};
        } else if (name == "--avance" || name == "--retard") {
            // Both ends are allowed, so 0 is a valid value. A negative number parses well and is
            // refused by the range.
            const auto n = whole_number(*v);
            if (!n || *n < 0 || *n > 99)
                return UsageError{name + " : « " + *v +
                                  " » n'est pas un nombre de jours de 0 à 99"};
            (name == "--avance" ? p.opts.days_ahead : p.opts.days_overdue) = *n;
            used.push_back({name, {ToolCommand::agenda, ToolCommand::reminders}});
        } else if (name == "--format") {
            format = *v;  // its values depend on the command
            used.push_back(
                {name,
                 {ToolCommand::agenda, ToolCommand::list_events, ToolCommand::search_events,
                  ToolCommand::export_events, ToolCommand::import_events}});
        } else if (name == "--sortie") {
            if (v->empty()) return UsageError{"--sortie : nom de fichier vide"};
            // An empty output means standard output to export_events, so "-" is turned into it,
            // while an empty name typed by the user is refused above rather than taken for that.
            p.opts.output = *v == "-" ? "" : *v;
            used.push_back({name, {ToolCommand::export_events}});
        } else if (name == "--annees") {
            p.opts.feast_years = year_range(*v);
            if (!p.opts.feast_years)
                return UsageError{"--annees : « " + *v +
                                  " » n'est pas une année ou une suite AAAA-AAAA de 1900 à 2099"};
            used.push_back({name, {ToolCommand::export_events}});
        } else if (name == "--de" || name == "--a") {
            // Counted from --date, which may come later on the line.
            days.push_back({name, *v});
            used.push_back({name, {ToolCommand::list_events}});
        } else if (name == "--texte") {
            p.opts.text_words = *v;
            used.push_back({name, {ToolCommand::delete_events}});
        }
    }
    if (!p.command) return UsageError{std::string("commande manquante (") + kCommandList + ")"};
    // The loop is over, so today_of now sees --date wherever it stood: "--de +2 --date 10/03/2026"
    // starts on 12/03/2026. If an option is repeated, the later value overwrites the earlier one.
    for (const TypedDay& d : days) {
        const auto day = diary_date(d.value, today_of(p.opts));
        if (!day) return UsageError{not_a_day(d.option, d.value)};
        (d.option == "--de" ? p.opts.from : p.opts.to) = day;
    }
    p.opts.command = *p.command;
    // Refuses an option that would have no effect on the chosen command, for instance "agenda
    // --tous". The first misfit in the order of the line is reported.
    for (const Used& u : used) {
        bool fits = false;
        for (ToolCommand c : u.for_commands) fits = fits || c == p.opts.command;
        if (!fits)
            return UsageError{"l'option " + u.name + " ne s'applique pas à " +
                              command_name(p.opts.command)};
    }
    // One option feeds two fields: output_format for the commands that list events, format for the
    // files of export and import.
    const bool listing = p.opts.command == ToolCommand::agenda ||
                         p.opts.command == ToolCommand::list_events ||
                         p.opts.command == ToolCommand::search_events;
    if (format && listing) {
        if (*format == "text") {
            p.opts.output_format = OutputFormat::text;
        } else if (*format == "tsv") {
            p.opts.output_format = OutputFormat::tsv;
        } else if (*format == "json") {
            p.opts.output_format = OutputFormat::json;
        } else {
            return UsageError{"--format : « " + *format + " » inconnu pour " +
                              command_name(p.opts.command) + " (text, tsv ou json)"};
        }
    } else if (format) {
        // The check above has already refused --format with other commands, so only export and
        // import get here. Left out, format stays empty and export_events or input_format chooses
        // one.
        if (*format == "ics" || *format == "ical" || *format == "icalendar") {
            p.opts.format = FileFormat::icalendar;
        } else if (*format == "csv") {
            p.opts.format = FileFormat::csv;
        } else {
            return UsageError{"--format : « " + *format + " » inconnu (ics ou csv)"};
        }
    }
    // Checks the number of operands for each command. import and sync store their single operand
    // in a field of its own and return; the others leave the switch and hand on the list.
    switch (p.opts.command) {
        case ToolCommand::import_events:
            if (p.operands.size() != 1)
                return UsageError{"import attend un seul fichier (« - » pour l'entrée standard)"};
            p.opts.input = p.operands[0];
            return p.opts;
        case ToolCommand::add_event:
            // Only an empty list is refused here; the operands go on to add_event as they were
            // typed.
            if (p.operands.empty())
                return UsageError{"ajouter attend une date et un texte (ajouter JJ/MM/AAAA TEXTE)"};
            break;
        case ToolCommand::search_events:
            if (p.operands.empty()) return UsageError{"chercher attend au moins un mot"};
            break;
        case ToolCommand::sync:
            // An empty name is refused too, so sync_with_vdir does not receive an empty folder
            // name from here.
            if (p.operands.size() != 1 || p.operands[0].empty())
                return UsageError{"sync attend un seul dossier vdir"};
            p.opts.vdir = p.operands[0];
            return p.opts;
        // The remaining commands take no operand, so a stray word is an error instead of being
        // ignored.
        default:
            if (!p.operands.empty())
                return UsageError{"argument en trop « " + p.operands[0] + " »"};
    }
    if (p.opts.command == ToolCommand::delete_events) {
        // Here --date names the events to delete, not today.
        p.opts.event_date = p.opts.today;
        // With today cleared, today_of gives the system's day for this command, whatever --date
        // said.
        p.opts.today.reset();
        // At least one criterion is required, so a bare "supprimer" cannot stand for the whole
        // diary.
        if (!p.opts.event_date && !p.opts.text_words)
            return UsageError{"supprimer attend --date JJ/MM/AAAA, --texte MOTS ou les deux"};
    }
    // Moved only now, since the checks above still read p.operands.
    p.opts.operands = std::move(p.operands);
    return p.opts;
}

}  // namespace qv

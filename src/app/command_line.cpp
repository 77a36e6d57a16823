/*
 * Interprets the argument list, which counts only when it holds exactly one argument. One function
 * turns it into a display mode, another into text for standard output, and the same usage lines
 * serve both the console, converted to CP437, and the help text, kept in UTF-8.
 */
#include "app/command_line.h"

#include <array>

#include "console/draw.h"
#include "text/cp437.h"

namespace qv {
namespace {

constexpr std::array<const char*, 4> kUsage = {
    "Vous devez lancer QUOVARIN avec le paramètre C ou N.", "",
    "QUOVARIN C lancera QUOVARIN en mode d'affichage des évenements critiques.",
    "QUOVARIN N lancera QUOVARIN en mode d'affichage normal."};

}  // namespace

// The whole argument must match, so "CN" gives nothing, as does "C" followed by "N". Normal mode
// is a present false: callers must test the optional itself before reading its value.
std::optional<bool> parse_mode(const std::vector<std::string>& args) {
    if (args.size() != 1) return std::nullopt;
    const std::string& p = args[0];
    if (p == "C" || p == "c") return true;
    if (p == "N" || p == "n") return false;
    return std::nullopt;
}

void write_usage(Console& console) {
    for (const char* line : kUsage) write_line(console, to_cp437(line));
}

std::optional<std::string> command_line_answer(const std::vector<std::string>& args) {
    if (args.size() != 1) return std::nullopt;
    if (args[0] == "--version") return "quovarin (Quovarines) " QV_VERSION "\n";
    if (args[0] != "--help") return std::nullopt;
    std::string help;
    for (const char* line : kUsage) help += std::string(line) + "\n";
    return help +
           "\n"
           "Le manuel : « man quovarin ». Les mêmes fichiers sans l'écran (agenda, export,\n"
           "import, sync...) : « quovarin-outil --help ».\n";
}

}  // namespace qv

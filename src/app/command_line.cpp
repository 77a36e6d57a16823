#include "app/command_line.h"

#include "console/draw.h"
#include "text/cp437.h"

namespace qv {

std::optional<bool> parse_mode(const std::vector<std::string>& args) {
    if (args.size() != 1) return std::nullopt;
    const std::string& p = args[0];
    if (p == "C" || p == "c") return true;
    if (p == "N" || p == "n") return false;
    return std::nullopt;
}

void write_usage(Console& console) {
    for (const char* line : {"Vous devez lancer QUOVARIN avec le paramètre C ou N.", "",
                             "QUOVARIN C lancera QUOVARIN en mode d'affichage des évenements "
                             "critiques.",
                             "QUOVARIN N lancera QUOVARIN en mode d'affichage normal."}) {
        write_line(console, to_cp437(line));
    }
}

}  // namespace qv

/*
 * Builds the help texts from the verb and option tables, so that a new entry there shows up
 * without a change here. tool_help lists everything, verb_help one verb with its own options; both
 * lay out their options through entry, which places the label and leaves the text to wrapped.
 * Widths are counted in terminal columns, not bytes, since the texts hold accented UTF-8.
 */
#include "tool/help_text.h"

namespace qv {

// QV_VERSION must expand to a string literal, as it is joined to its neighbours by adjacency.
const char* const kToolVersion = "quovarin-outil (Quovarines) " QV_VERSION "\n";

namespace {

constexpr std::size_t kWidth = 79;
constexpr std::size_t kVerbColumn = 19;
constexpr std::size_t kOptionColumn = 23;

// Columns on a terminal: UTF-8 continuation bytes take none.
std::size_t columns(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// `text` broken between words to stay inside kWidth, every line starting at `column`
// but the first, which goes on from `first_line`.
std::string wrapped(const std::string& text, std::size_t column, std::string first_line) {
    std::string out, line = std::move(first_line);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = text.find(' ', at);
        // For the last word, npos as the length takes the rest of the text.
        const std::string word = text.substr(at, blank == std::string::npos ? blank : blank - at);
        at = blank == std::string::npos ? text.size() : blank + 1;
        // The line starts out exactly column wide, as padding or as a padded label, so anything
        // wider already holds a word and needs a blank before the next. A word too long for the
        // width is still put on an empty line rather than broken.
        const bool line_has_words = columns(line) > column;
        if (line_has_words && columns(line) + 1 + columns(word) > kWidth) {
            out += line + "\n";
            line = std::string(column, ' ');
        } else if (line_has_words) {
            line += ' ';
        }
        line += word;
    }
    return out + line + "\n";
}

// "  label    text", the label on a line of its own when it reaches the text's column.
std::string entry(const std::string& label, const std::string& text, std::size_t column) {
    std::string head = "  " + label;
    // At least one blank must separate label and text. With column 19, a label of 16 columns makes
    // a head of 18 and fits; one of 17 makes 19 and gets its own line.
    if (columns(head) + 1 > column) {
        head += "\n";
        return head + wrapped(text, column, std::string(column, ' '));
    }
    return wrapped(text, column, head + std::string(column - columns(head), ' '));
}

std::string option_label(const OptionEntry& o) {
    return o.value ? std::string(o.name) + " " + o.value : std::string(o.name);
}

// "import, ajouter, supprimer et sync : " before the help of an option of some verbs only.
std::string verbs_prefix(const OptionEntry& o) {
    if (!o.verbs || !*o.verbs) return "";
    const std::string list = o.verbs;
    const std::size_t last = list.rfind(' ');
    std::string out;
    // The last blank becomes " et " and the earlier ones commas. A single verb has no blank, so it
    // is copied as it is before the colon.
    for (std::size_t i = 0; i < list.size(); ++i)
        out += list[i] != ' ' ? std::string(1, list[i]) : i == last ? " et " : ", ";
    return out + " : ";
}

std::string verb_label(const VerbEntry& v) {
    return *v.operands ? std::string(v.name) + " " + v.operands : std::string(v.name);
}

}  // namespace

std::string tool_help() {
    std::string out =
        "Usage : quovarin-outil COMMANDE [OPTIONS]\n"
        "Compagnon de quovarin : travaille sans écran sur quovarin.don et quovarin.idx.\n"
        "\n"
        "Commandes :\n";
    for (const VerbEntry& v : verb_table()) out += entry(verb_label(v), v.help, kVerbColumn);
    out += "\nOptions :\n";
    for (const OptionEntry& o : option_table())
        out += entry(option_label(o), verbs_prefix(o) + o.help, kOptionColumn);
    return out +
           "\n"
           "« quovarin-outil COMMANDE --help » décrit une commande et ses options.\n"
           "JOUR : JJ/MM/AAAA, AAAA-MM-JJ, JJ/MM (la prochaine fois, aujourd'hui compris),\n"
           "aujourd'hui, demain, après-demain, hier, lundi…dimanche (le prochain, pas\n"
           "aujourd'hui), +N ou -N jours.\n"
           "Codes de sortie : 0 réussite, 1 échec (message sur la sortie d'erreur),\n"
           "2 mauvaise utilisation, 3 sync terminée avec des conflits (les deux versions\n"
           "gardées, chaque conflit décrit sur la sortie d'erreur), 75 sync refusée parce\n"
           "que quovarin tient l'agenda (la suivante fera le travail).\n"
           "Variables d'environnement : QUOVARIN_DOSSIER, le dossier de l'agenda ; NO_COLOR\n"
           "(non vide) supprime les couleurs, et la fenêtre critique du planning ;\n"
           "SOURCE_DATE_EPOCH date un planning PDF.\n";
}

std::string verb_help(const VerbEntry& verb) {
    std::string out = "Usage : quovarin-outil " + verb_label(verb) + " [OPTIONS]\n";
    out += wrapped(verb.help, 0, "");
    if (verb.details) out += wrapped(verb.details, 0, "");
    out += "\nOptions :\n";
    for (const OptionEntry& o : option_table()) {
        // No verbs prefix here, since the options are already those of this verb.
        if (applies_to(o, verb.name)) out += entry(option_label(o), o.help, kOptionColumn);
    }
    return out;
}

}  // namespace qv

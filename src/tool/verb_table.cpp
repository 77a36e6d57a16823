/*
 * Holds the two constant tables that describe the command line, and the lookups over them. A
 * verb's name leads to its entry, whose prepare function run_verb calls before the diary is opened
 * and whose access decides whether the diary is then read, changed or created. An option is looked
 * up by name together with the verb, because one name may have several entries with different
 * values. Callers get spans and pointers into the tables themselves, which are constant and last
 * as long as the program, so nothing has to be freed.
 */
#include "tool/verb_table.h"

#include "tool/option_values.h"
#include "tool/tool_errors.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

// Fields are given by position, and those left out at the end take the defaults of VerbEntry. To
// reach a later field the ones before it must be spelt out, as export does with "", 1, false
// before export_writes_utf8. A verb that changes or creates needs its refused text, which
// run_writer hands to the lock and to the save; the reading verbs leave it empty. Sync gives
// kDiaryBusy as its busy status because lock_to_write compares the failure's status with it before
// it lets --si-libre skip the run. The order of the rows is the order of verb_list.
constexpr VerbEntry kVerbs[] = {
    {"agenda", "", 0, 0, nullptr, Completion::nothing,
     "affiche les événements de la fenêtre critique (en retard, du jour, à venir), un par "
     "ligne, dans l'ordre des dates",
     agenda, DiaryAccess::read},
    {"export", "", 0, 0, nullptr, Completion::nothing,
     "écrit les événements en iCalendar (.ics) ou en CSV", export_events, DiaryAccess::read, "", 1,
     false, export_writes_utf8},
    {"import", "FICHIER", 1, 1, "import attend un seul fichier (« - » pour l'entrée standard)",
     Completion::calendar_files,
     "ajoute les événements d'un fichier iCalendar ou CSV (« - » : l'entrée standard)",
     import_events, DiaryAccess::change, "rien n'a été importé"},
    {"ajouter", "JOUR TEXTE...", 1, -1, "ajouter attend une date et un texte (ajouter JOUR TEXTE)",
     Completion::days,
     "ajoute un événement (JJ/MM pour un anniversaire, texte commençant par « * » ; PAQUES, "
     "ASCENSION, PENTECOTE sans date)",
     add_event, DiaryAccess::change, "rien n'a été ajouté", 1, true, nullptr,
     "Le JOUR s'écrit d'un seul tenant (14/07/2027, 2027-07-14, demain...), alors que F1 dans "
     "quovarin demande le jour, le mois et l'année chacun dans son champ."},
    {"liste", "", 0, 0, nullptr, Completion::nothing,
     "les événements de --de à --a (par défaut les 30 jours à venir)", list_events,
     DiaryAccess::read},
    {"chercher", "MOT...", 1, -1, "chercher attend au moins un mot", Completion::nothing,
     "les événements dont le texte contient tous les mots (majuscules et accents "
     "indifférents ; code 1 si aucun)",
     search_events, DiaryAccess::read, "", 1, true},
    {"supprimer", "", 0, 0, nullptr, Completion::nothing,
     "supprime les événements choisis par --jour et --texte", delete_events, DiaryAccess::change,
     "rien n'a été supprimé"},
    {"modifier", "", 0, 0, nullptr, Completion::nothing,
     "corrige le jour ou le texte de l'événement choisi par --jour et --texte ; la "
     "synchronisation reporte la correction dans son fichier",
     change_event, DiaryAccess::change, "rien n'a été modifié"},
    {"sync", "DOSSIER", 1, 1, "sync attend un seul dossier vdir", Completion::folders,
     "synchronise les événements avec un dossier vdir (les fichiers .ics que vdirsyncer tient "
     "à jour avec un serveur CalDAV), dans les deux sens",
     sync_events, DiaryAccess::change, "rien n'a été synchronisé", kDiaryBusy},
    {"creer", "", 0, 0, nullptr, Completion::nothing,
     "crée un agenda vide (quovarin.don et quovarin.idx), comme le premier lancement de "
     "quovarin",
     create_diary, DiaryAccess::create, "rien n'a été créé"},
    {"rappels", "", 0, 0, nullptr, Completion::nothing,
     "une notification du bureau par événement de la fenêtre critique, une seule fois par jour",
     send_reminders, DiaryAccess::read},
    {"planning", "", 0, 0, nullptr, Completion::nothing,
     "l'année sur une page (ou des mois, une page chacun) à imprimer, en PDF ou en HTML, ou les "
     "mois en grille dans le terminal",
     planning, DiaryAccess::read, "", 1, false, planning_writes_utf8},
};

// --format has three entries, one each for the listings, the calendar files and the planner. Their
// verb lists must share no verb, since option_named stops at the first entry that fits and a
// second one would be out of reach. The verbs are separated by exactly one blank, as applies_to
// splits them. An entry with Completion::words also gives its words, and the others give nullptr.
// The help of --si-libre spells out 75, the value of kDiaryBusy, so the two must change together.
constexpr OptionEntry kOptions[] = {
    {"--dossier", "DOSSIER", nullptr,
     "dossier des fichiers (par défaut QUOVARIN_DOSSIER, sinon la ligne « dossier = » de "
     "~/.config/quovarines/quovarines.conf, sinon le dossier courant)",
     Completion::folders, nullptr, set_folder},
    {"--date", "JOUR", nullptr, "date du jour à utiliser au lieu de celle du système",
     Completion::days, nullptr, set_today},
    {"--avance", "N", "agenda rappels", "jours à venir (0 à 99, par défaut ceux du fichier)",
     Completion::nothing, nullptr, set_days_ahead},
    {"--retard", "N", "agenda rappels", "jours de retard (0 à 99, par défaut ceux du fichier)",
     Completion::nothing, nullptr, set_days_overdue},
    {"--format", "text|tsv|json", "agenda liste chercher",
     "lignes alignées (par défaut), champs séparés par des tabulations (date AAAA-MM-JJ, "
     "jours, urgence, texte) ou tableau JSON",
     Completion::words, "text tsv json", set_output_format},
    {"--format", "ics|csv", "export import", "format (sinon d'après le nom du fichier)",
     Completion::words, "ics csv", set_file_format},
    {"--de", "JOUR", "liste", "premier jour (par défaut aujourd'hui)", Completion::days, nullptr,
     set_from},
    {"--a", "JOUR", "liste", "dernier jour (par défaut 30 jours après le premier)",
     Completion::days, nullptr, set_to},
    {"--jour", "JOUR", "supprimer modifier", "les événements de ce jour", Completion::days, nullptr,
     set_event_date},
    {"--texte", "MOTS", "supprimer modifier", "les événements dont le texte contient ces mots",
     Completion::nothing, nullptr, set_text_words},
    {"--jour-nouveau", "JOUR", "modifier",
     "le nouveau jour (JJ/MM pour un anniversaire ; une fête mobile garde le sien)",
     Completion::days, nullptr, set_new_date},
    {"--texte-nouveau", "TEXTE", "modifier", "le nouveau texte", Completion::nothing, nullptr,
     set_new_text},
    {"--tous", nullptr, "supprimer", "tous les événements choisis, même plusieurs",
     Completion::nothing, nullptr, set_all},
    {"--sortie", "FICHIER", "export planning", "fichier à écrire (par défaut la sortie standard)",
     Completion::files, nullptr, set_output},
    {"--annees", "AAAA[-AAAA]", "export", "années des fêtes mobiles (par défaut l'année en cours)",
     Completion::nothing, nullptr, set_feast_years},
    {"--annee", "AAAA", "planning", "l'année à dessiner (par défaut l'année en cours)",
     Completion::nothing, nullptr, set_planner_year},
    {"--mois", "MM/AAAA[-MM/AAAA]", "planning", "un mois ou une suite de mois, une page chacun",
     Completion::nothing, nullptr, set_planner_months},
    {"--format", "pdf|html|text", "planning",
     "forme du planning (sinon d'après --sortie : .pdf, .html, ou la grille de texte)",
     Completion::words, "pdf html text", set_planner_format},
    {"--feries", "france|alsace-moselle", "planning",
     "jours fériés marqués (par défaut ceux de France ; alsace-moselle y ajoute le Vendredi saint "
     "et le 26 décembre)",
     Completion::words, "france alsace-moselle", set_holidays},
    {"--sans-feries", nullptr, "planning", "aucun jour férié marqué", Completion::nothing, nullptr,
     set_no_holidays},
    {"--neutre", nullptr, "planning",
     "sans la fenêtre critique : week-ends, jours fériés et cadre du jour seulement (de même si "
     "NO_COLOR est donnée)",
     Completion::nothing, nullptr, set_neutral},
    {"--papier", "A4|A3", "planning", "format du papier (par défaut A4)", Completion::words,
     "A4 A3", set_paper},
    {"--essai", nullptr, "import ajouter supprimer modifier sync rappels",
     "montre ce qui serait fait sans rien modifier", Completion::nothing, nullptr, set_dry_run},
    {"--si-libre", nullptr, "sync", "code 75 sans message quand quovarin tient l'agenda",
     Completion::nothing, nullptr, set_only_if_free},
    {"--help", nullptr, nullptr, "affiche cette aide", Completion::nothing, nullptr, nullptr},
    {"--version", nullptr, "", "affiche la version", Completion::nothing, nullptr, nullptr},
};

}  // namespace

// The span covers the whole array and takes its size from it, so a new row needs no count changed.
std::span<const VerbEntry> verb_table() {
    return kVerbs;
}

std::span<const OptionEntry> option_table() {
    return kOptions;
}

// The match is exact, case included: "Agenda" finds nothing. A plain scan is enough for so short a
// table.
const VerbEntry* verb_named(std::string_view name) {
    for (const VerbEntry& v : kVerbs) {
        if (name == v.name) return &v;
    }
    // An unknown name gives a null pointer, as does an empty one since no row has an empty name;
    // the caller must test it before use.
    return nullptr;
}

// Tells three cases apart by the entry's verbs: a null list, an empty one, and a list of names.
// The null test comes first because the lines below read through the pointer.
bool applies_to(const OptionEntry& option, std::string_view verb) {
    if (!option.verbs) return true;
    // Before a verb, an entry with a list of names is refused and one with "" is accepted, so
    // --version passes here while --avance does not.
    if (verb.empty()) return *option.verbs == '\0';
    std::string_view list = option.verbs;
    // Compares whole words, so that a verb whose name is only part of another does not match it.
    // For "liste" in "agenda liste chercher", the first blank is at 6 and "agenda" differs; the
    // list becomes "liste chercher", its blank is at 5, and "liste" matches. An empty list skips
    // the loop, which is how --version is refused after a verb.
    while (!list.empty()) {
        const std::size_t blank = list.find(' ');
        if (list.substr(0, blank) == verb) return true;
        // On the last word find gives npos: the substr above has then compared all that was left,
        // and the empty list ends the loop. Without this test, npos + 1 would wrap to 0 and the
        // same word would be compared for ever.
        list = blank == std::string_view::npos ? "" : list.substr(blank + 1);
    }
    return false;
}

const OptionEntry* option_named(std::string_view name, std::string_view verb) {
    for (const OptionEntry& o : kOptions) {
        // With "planning", the first two --format entries are passed over and the one taking pdf,
        // html or text is returned. With an empty verb the name alone decides and the first
        // --format is returned, so a result then does not mean that the option may stand before a
        // verb; applies_to answers that.
        if (name == o.name && (verb.empty() || applies_to(o, verb))) return &o;
    }
    return nullptr;
}

// The caller's joint replaces the comma before the last name and must bring its own blanks: with "
// ou ", three names a, b and c would give "a, b ou c".
std::string verb_list(const char* last_joint) {
    std::string out;
    const std::span<const VerbEntry> verbs = verb_table();
    for (std::size_t i = 0; i < verbs.size(); ++i) {
        // The separator goes before each name but the first, so the text neither starts nor ends
        // with one, and a single name would stand alone.
        if (i > 0) out += i + 1 == verbs.size() ? last_joint : ", ";
        out += verbs[i].name;
    }
    return out;
}

}  // namespace qv

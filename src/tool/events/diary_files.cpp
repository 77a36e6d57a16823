#include "tool/events/diary_files.h"

#include <sys/stat.h>

#include "dates/day_number.h"
#include "store/cp437.h"
#include "store/files.h"
#include "store/save_failure.h"
#include "store/system_reason.h"
#include "tool/events/date_text.h"

namespace qv {
namespace {

std::string describe_io(const IoFailure& f) {
    if (f.code == 100) return f.location + " : fichier trop court";
    if (f.code == 101) return f.location + " : disque plein";
    return f.location + " : " + system_reason(f.code);
}

void check_folder(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Failure{"dossier " + quoted(folder) + " introuvable"};
}

}  // namespace

std::string quoted(const std::string& s) {
    return "« " + s + " »";
}

Loaded load(const std::string& folder, bool for_writing) {
    check_folder(folder);
    Loaded l;
    const LoadResult r = for_writing ? read_files(folder, *l.table, l.settings)
                                     : read_files_read_only(folder, *l.table, l.settings);
    const std::string where = " dans le dossier " + quoted(folder);
    switch (r.status) {
        case LoadStatus::loaded:
            return l;
        case LoadStatus::open_failed:
            throw Failure{std::string("impossible d'ouvrir ") + kDataFileName + " et " +
                          kIndexFileName + where +
                          (for_writing ? " en lecture et écriture" : " en lecture") +
                          " (fichiers absents ? « quovarin C » les crée au premier lancement)"};
        case LoadStatus::bad_count:
            throw Failure{std::string(kIndexFileName) + where +
                          " endommagé : " + std::to_string(r.bad_count) +
                          " événements annoncés (0 à 1000 possibles)"};
        case LoadStatus::not_regular:
            throw Failure{quoted(r.failure.location) + where +
                          " n'est pas un fichier ordinaire (tube, périphérique ou dossier)"};
        case LoadStatus::io_error:
            throw Failure{"erreur de lecture" + where + ", " + describe_io(r.failure)};
    }
    return l;
}

InstanceLock lock_for_change(const std::string& folder, const std::string& refused) {
    check_folder(folder);
    auto lock = InstanceLock::acquire(folder);
    if (!lock)
        throw Failure{(InstanceLock::holder(folder) == "quovarin-outil"
                           ? "un autre quovarin-outil travaille dans le dossier " + quoted(folder) +
                                 " : attendez qu'il ait fini"
                           : "quovarin est lancé dans le dossier " + quoted(folder) +
                                 " : quittez-le d'abord") +
                      " ; " + refused};
    return std::move(*lock);
}

void save_changes(const std::string& folder, const EventTable& table, const Settings& settings,
                  const std::string& refused) {
    // The pair replaced stays at hand, as F10 leaves it, should the change be unwanted.
    const SaveResult kept = keep_backup_copies(folder);
    if (!kept.saved())
        throw Failure{
            "impossible de garder la copie des fichiers (quovarin.don~, quovarin.idx~) "
            "dans le dossier " +
            quoted(folder) + ", " + save_failure_text(kept) + " ; " + refused};
    const SaveResult saved = write_files(folder, table, settings);
    if (!saved.saved())
        throw Failure{"impossible d'écrire les fichiers dans le dossier " + quoted(folder) + ", " +
                      save_failure_text(saved) + " ; " + refused +
                      " (les anciens fichiers sont restés intacts)"};
}

std::string event_line(const EventRecord& e) {
    return list_date(e.day, e.month, e.year) + " " +
           weekday_abbrev(compute_day_number(e.day, e.month, e.year)) + " " + to_utf8(e.text);
}

}  // namespace qv

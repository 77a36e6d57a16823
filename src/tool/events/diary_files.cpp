/*
 * Loads, locks and saves the pair of a folder, and turns the status codes of the store into
 * Failure messages for the user. A command that changes a diary takes lock_for_change before load,
 * and keeps the lock until save_changes returns, so that what it saves is built on what it read.
 * For a new diary, make_diary_folder and new_pair take the place of load, and save_changes is told
 * the pair is created. The `refused` text passed along ends the messages of the steps that leave
 * the diary unchanged.
 */
#include "tool/events/diary_files.h"

#include <sys/stat.h>

#include <cerrno>

#include "dates/day_number.h"
#include "files/file_paths.h"
#include "files/posix_file.h"
#include "store/save_failure.h"
#include "text/cp437.h"
#include "text/system_reason.h"
#include "tool/events/date_text.h"
#include "tool/tool_notes.h"

namespace qv {
namespace {

// A short read is worded by itself, because the file ended too early and there is no system error
// to explain.
std::string describe_io(const IoFailure& f) {
    if (f.kind == IoKind::short_read) return f.location + " : fichier trop court";
    return f.location + " : " + system_reason(f.error);
}

void check_folder(const std::string& folder) {
    // folder_problem's text begins with a blank, so it follows the quoted name directly.
    if (const auto why = folder_problem(folder)) throw Failure{"dossier " + quoted(folder) + *why};
}

void note_recovery(std::ostream& notes, const RecoveryResult& r) {
    switch (r.outcome) {
        case Recovery::completed:
            return note(notes,
                        "un enregistrement interrompu a été achevé : l'agenda est celui du "
                        "dernier changement");
        case Recovery::discarded:
            return note(notes,
                        "les restes d'un enregistrement interrompu sont effacés : l'agenda "
                        "n'avait pas changé");
        case Recovery::unfinished:
            // Here `committed` tells which contents the diary has: those of the last change when
            // it is set, the earlier ones otherwise.
            return note(notes, "attention : " + recovery_text(r) +
                                   (r.committed ? " ; l'agenda est celui du dernier changement"
                                                : " ; l'agenda n'avait pas changé"));
        // Nothing is noted for these: `none` has nothing to tell, and load has its own Failure for
        // an undecided save.
        case Recovery::none:
        case Recovery::undecided:
            return;
    }
}

}  // namespace

std::optional<std::string> folder_problem(const std::string& folder) {
    struct stat st;
    // errno is read only when stat fails, as a success does not reset it. stat follows links, so a
    // link to a folder counts as a folder.
    const int err = ::stat(folder.c_str(), &st) == 0 ? 0 : errno;
    // A folder there but unreadable is not a missing one: its reason is said.
    if (err && err != ENOENT && err != ENOTDIR) return " inaccessible : " + system_reason(err);
    // `err` is tested first because st is filled only when stat succeeds. A file standing where
    // the folder should be gets the same answer as nothing at all.
    if (err || !S_ISDIR(st.st_mode)) return " introuvable";
    return std::nullopt;
}

// Fills a fresh Loaded in place and returns it only when the status is `loaded`. The other
// statuses throw, so a table read halfway does not reach the caller.
Loaded load(const std::string& folder, bool for_writing, std::ostream* notes) {
    check_folder(folder);
    Loaded l;
    const LoadResult r = for_writing ? read_files(folder, *l.table, l.settings)
                                     : read_files_read_only(folder, *l.table, l.settings);
    const std::string where = " dans le dossier " + quoted(folder);
    // Noted before the status is looked at, so the user learns what became of the interrupted save
    // even when the load then fails.
    if (notes) note_recovery(*notes, r.recovery);
    switch (r.status) {
        case LoadStatus::loaded:
            return l;
        case LoadStatus::open_refused:
            throw Failure{"impossible d'ouvrir les fichiers" + where + ", " + open_failure_text(r)};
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
        case LoadStatus::undecided:
            throw Failure{"enregistrement interrompu" + where + " : " + recovery_text(r.recovery) +
                          " ; rien n'a été modifié"};
        case LoadStatus::one_file:
            throw Failure{std::string(kDataFileName) + " et " + kIndexFileName + where +
                          " mènent au même fichier (lien) : rien n'a été modifié"};
    }
    return l;
}

// Returns the lock by value: the caller must keep it in a variable for as long as the change
// lasts, since dropping the result would end the protection before the save.
InstanceLock lock_for_change(const std::string& folder, const std::string& refused,
                             int busy_status) {
    check_folder(folder);
    LockRefusal refusal;
    auto lock = InstanceLock::acquire(folder, refusal);
    if (lock) return std::move(*lock);
    std::string why;
    // A refusal that is not busy means the check itself failed, so the system's reason is given.
    // Otherwise the holder's name picks the advice: another run of this tool, an unknown program
    // when the name is empty, and quovarin for any other name.
    if (!refusal.busy())
        why = "vérification du verrou du dossier " + quoted(folder) +
              " impossible : " + system_reason(refusal.error);
    else if (refusal.holder == "quovarin-outil")
        why = "un autre quovarin-outil travaille dans le dossier " + quoted(folder) +
              " : attendez qu'il ait fini";
    else if (refusal.holder.empty())
        why = "un autre programme verrouille le dossier " + quoted(folder) +
              " : attendez qu'il ait fini";
    else
        why = "quovarin est lancé dans le dossier " + quoted(folder) + " : quittez-le d'abord";
    // Only a busy diary gets `busy_status`; a check that failed keeps status 1, so a caller
    // passing another value can tell the two apart.
    throw Failure{why + " ; " + refused, refusal.busy() ? busy_status : 1};
}

// Has three ends: a complete save returns silently, a committed one with trouble afterwards notes
// it and returns normally, and one that was not committed throws.
void save_changes(const std::string& folder, const EventTable& table, const Settings& settings,
                  SavedPair pair, const std::string& refused, std::ostream& err) {
    const bool replacing = pair == SavedPair::replaced;
    // The pair replaced stays at hand, as F10 leaves it, should the change be unwanted.
    const SaveResult saved =
        write_files(folder, table, settings, replacing ? KeepCopies::yes : KeepCopies::no);
    if (saved.saved()) return;
    // Must be tested before the throw below: a Failure here would tell the user that nothing
    // changed when the new pair already counts.
    if (saved.committed) {
        note(err, "attention : " + save_failure_text(saved) + " ; le changement est enregistré" +
                      (saved.pending ? " (le prochain lancement finira l'écriture)" : ""));
        return;
    }
    // The closing remark on the old files is added only when there was a pair to replace.
    throw Failure{"impossible d'écrire les fichiers dans le dossier " + quoted(folder) + ", " +
                  save_failure_text(saved) + " ; " + refused +
                  (replacing ? " (les anciens fichiers sont restés intacts)" : "")};
}

void make_diary_folder(const std::string& folder, const std::string& refused) {
    // The mode is narrowed by the user's umask. mkdir makes the last folder of the path only, so a
    // missing parent is an error.
    const bool made = ::mkdir(folder.c_str(), 0777) == 0;
    // A folder made is kept only once its parent is flushed.
    const int err = made ? sync_folder(folder_of(folder)) : errno == EEXIST ? 0 : errno;
    // A name already taken passes, even by a plain file, since mkdir gives EEXIST for both;
    // check_folder, called by load and lock_for_change, is what refuses the file.
    if (!err) return;
    throw Failure{"impossible de créer le dossier " + quoted(folder) + ", " +
                  replace_failure_text(folder, err, SaveStep::create) + " ; " + refused};
}

// Writes nothing: both names are checked, then the table is prepared in memory. The files appear
// when the caller passes the result to save_changes.
Loaded new_pair(const std::string& folder, const std::string& refused) {
    for (const char* name : {kDataFileName, kIndexFileName}) {
        // Anything under the name, even a link to nowhere, is something not to replace.
        struct stat st;
        // lstat looks at the link itself, where stat would report a dangling link as absent.
        if (::lstat((folder + "/" + name).c_str(), &st) == 0)
            throw Failure{std::string(name) + " existe déjà dans le dossier " + quoted(folder) +
                          " ; " + refused};
    }
    Loaded l;
    renew_table(*l.table, l.settings);
    return l;
}

// The record's text is in the diary's CP437 and is converted here for the terminal; the weekday is
// worked out from the date, not read from the record.
std::string event_line(const EventRecord& e) {
    return list_date(e.day, e.month, e.year) + " " +
           weekday_abbrev(compute_day_number(e.day, e.month, e.year)) + " " + to_utf8(e.text);
}

}  // namespace qv

// creer: a new empty pair, the one the full screen writes on its first run.
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <ostream>

#include "store/files.h"
#include "store/save_failure.h"
#include "tool/events/diary_files.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

const std::string kNothingCreated = "rien n'a été créé";

// Anything under the name, even a link to nowhere, is something not to replace.
bool taken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

int create_diary(const ToolOptions& o, ToolStreams& io) {
    // The folder itself may be new (a QUOVARIN_DOSSIER to come): its parent must be there.
    if (::mkdir(o.folder.c_str(), 0777) != 0 && errno != EEXIST) {
        const int err = errno;
        throw Failure{"impossible de créer le dossier " + quoted(o.folder) + ", " +
                      replace_failure_text(o.folder, err, SaveStep::create) + " ; " +
                      kNothingCreated};
    }
    const InstanceLock lock = lock_for_change(o.folder, kNothingCreated);
    for (const char* name : {kDataFileName, kIndexFileName}) {
        if (taken(o.folder + "/" + name))
            throw Failure{std::string(name) + " existe déjà dans le dossier " + quoted(o.folder) +
                          " ; " + kNothingCreated};
    }
    auto table = std::make_unique<EventTable>();
    Settings settings;
    renew_table(*table, settings);
    const SaveResult saved = write_files(o.folder, *table, settings);
    if (!saved.saved())
        throw Failure{"impossible d'écrire les fichiers dans le dossier " + quoted(o.folder) +
                      ", " + save_failure_text(saved) + " ; " + kNothingCreated};
    io.out << "Journal créé dans le dossier " << quoted(o.folder) << " : " << kDataFileName
           << " et " << kIndexFileName << "\n";
    return 0;
}

}  // namespace qv

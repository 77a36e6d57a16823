/*
 * Builds the French sentence for a failed save, replacement or open: a location, " : ", then a
 * reason. For saves and replacements, reason() weighs the errno together with the step that failed
 * and leaves to system_reason what has no wording of its own there. Opening has no steps, so
 * open_failure_text picks its words from the errno alone.
 */
#include "store/save_failure.h"

#include <sys/statvfs.h>

#include <cerrno>

#include "files/file_paths.h"
#include "text/system_reason.h"

namespace qv {
namespace {

// A full disk and a disk without free inodes both say ENOSPC.
std::string no_space(const std::string& path) {
    struct statvfs fs;
    // Some file systems report a total of 0 inodes because they have no fixed number; f_files > 0
    // keeps those from being taken for exhausted. f_favail counts the inodes open to unprivileged
    // users. When statvfs fails, the plain "disque plein" stands.
    if (::statvfs(folder_of(path).c_str(), &fs) == 0 && fs.f_files > 0 && fs.f_favail == 0)
        return "plus d'inode libre sur le disque";
    return "disque plein";
}

// One errno reads differently by step: EACCES is "fichier protégé en écriture" at check but
// "remplacement refusé par le dossier" at rename. A break means the step has no special wording,
// and the general one follows.
std::string reason(int err, SaveStep step, const std::string& path) {
    if (err == ENOSPC) return no_space(path);
    switch (step) {
        case SaveStep::check:
            if (err == EACCES) return "fichier protégé en écriture";
            if (err == EPERM) return "fichier d'un autre dans un dossier partagé (sticky)";
            break;
        case SaveStep::create:
            if (err == EACCES || err == EPERM) return "écriture refusée dans le dossier";
            if (err == EEXIST)
                return "« " + base_of(path) + " » prend la place du fichier temporaire";
            break;
        case SaveStep::rename:
            if (err == EACCES || err == EPERM) return "remplacement refusé par le dossier";
            if (err == EISDIR || err == ENOTEMPTY || err == EEXIST)
                return "« " + base_of(path) + " » est un dossier";
            break;
        case SaveStep::none:
        case SaveStep::write:
            if (err == EACCES || err == EPERM) return "écriture refusée";
            break;
    }
    return system_reason(err);
}

}  // namespace

std::string save_failure_text(const SaveResult& result) {
    // The user sees failure.location, while result.path serves to find the disk and the name
    // quoted in the reason.
    return result.failure.location + " : " + reason(result.failure.error, result.step, result.path);
}

std::string replace_failure_text(const std::string& path, int err, SaveStep step) {
    return path + " : " + reason(err, step, path);
}

std::string open_failure_text(const LoadResult& result) {
    const int err = result.failure.error;
    const std::string why = err == EACCES || err == EPERM ? "lecture refusée" : system_reason(err);
    return result.failure.location + " : " + why;
}

}  // namespace qv

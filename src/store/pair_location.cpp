/*
 * Chooses the diary's folder and explains, in French, why a chosen folder cannot be used. The
 * environment variable is tried first, then the user's configuration; with neither, the default
 * current folder stands and no origin is set. That empty origin is what makes the later check
 * accept the folder without looking at the disk.
 */
#include "store/pair_location.h"

#include <sys/stat.h>

#include <cstdlib>

#include "config/user_config.h"
#include "store/files.h"
#include "store/pair_paths.h"

namespace qv {
namespace {

// Follows links, and any failure of stat counts as absent, not just a missing name.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string quoted(const std::string& s) {
    return "« " + s + " »";
}

}  // namespace

PairLocation locate_pair() {
    PairLocation location;
    // A variable set to nothing counts as unset. When it is used, the configuration is not read,
    // so its problems are not reported.
    if (const char* env = std::getenv("QUOVARIN_DOSSIER"); env != nullptr && env[0] != '\0') {
        location.folder = expand_home(env);
        location.origin = "la variable QUOVARIN_DOSSIER";
        return location;
    }
    UserConfig config = read_user_config();
    // Passed on even when no folder line was found, so the caller can still report the lines not
    // understood.
    location.problems = std::move(config.problems);
    if (config.folder) {
        location.folder = config.folder->value;
        location.from_file = true;
        location.origin = "la ligne " + std::to_string(config.folder->line) + " de " +
                          quoted(config.path) + " (dossier =)";
    }
    return location;
}

// A folder chosen by a setting must be there and hold the diary: else the
// programs would quietly work on nothing, or make a second diary.
std::string location_problem(const PairLocation& location, bool pair_needed) {
    if (!location.configured()) return "";
    const std::string named =
        "le dossier " + quoted(location.folder) + " donné par " + location.origin;
    // Tested before `pair_needed`, so a relative path from the configuration is refused even when
    // the pair is still to be made; a relative path from the variable passes.
    if (location.from_file && (location.folder.empty() || location.folder[0] != '/'))
        return named + " n'est pas un chemin absolu (commencez-le par / ou ~/)";
    if (!pair_needed) return "";
    struct stat st;
    if (::stat(location.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return named + " n'existe pas";
    // PairPaths follows links, so the files tested are the real ones.
    const PairPaths files(location.folder);
    if (!exists(files.data) || !exists(files.index))
        return named + " ne contient pas " + kDataFileName + " et " + kIndexFileName +
               " (« quovarin-outil creer » les crée)";
    return "";
}

}  // namespace qv

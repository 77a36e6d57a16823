#include "tool/events/diary_location.h"

#include <sys/stat.h>

#include <cstdlib>

#include "config/user_config.h"
#include "store/files.h"
#include "store/pair_paths.h"
#include "tool/tool_errors.h"
#include "tool/tool_notes.h"

namespace qv {
namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A folder chosen by a setting must be there and hold the diary, unless creer
// is about to make them: else every verb would quietly work on nothing.
std::string checked(const std::string& folder, const std::string& origin, PairNeeded pair) {
    if (pair == PairNeeded::no) return folder;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Failure{"le dossier " + quoted(folder) + " donné par " + origin + " n'existe pas"};
    const PairPaths files(folder);
    if (!exists(files.data) || !exists(files.index))
        throw Failure{"le dossier " + quoted(folder) + " donné par " + origin +
                      " ne contient pas " + kDataFileName + " et " + kIndexFileName +
                      " (« quovarin-outil creer » les crée)"};
    return folder;
}

}  // namespace

std::string diary_folder(PairNeeded pair, std::ostream& err) {
    if (const char* env = std::getenv("QUOVARIN_DOSSIER"); env != nullptr && env[0] != '\0')
        return checked(expand_home(env), "la variable QUOVARIN_DOSSIER", pair);
    const UserConfig config = read_user_config();
    for (const std::string& p : config.problems) note(err, p);
    if (config.folder) {
        const std::string origin = "la ligne " + std::to_string(config.folder->line) + " de " +
                                   quoted(config.path) + " (dossier =)";
        if (config.folder->value.empty() || config.folder->value[0] != '/')
            throw Failure{"le dossier " + quoted(config.folder->value) + " donné par " + origin +
                          " n'est pas un chemin absolu (commencez-le par / ou ~/)"};
        return checked(config.folder->value, origin, pair);
    }
    return ".";
}

}  // namespace qv

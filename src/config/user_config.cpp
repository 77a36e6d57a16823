#include "config/user_config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace qv {
namespace {

// Relative paths in the XDG variables are to be ignored.
std::string absolute_env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return "";
    return std::string(s.substr(first, s.find_last_not_of(" \t\r") - first + 1));
}

// A "#" after a blank begins a comment, as at the start of a line; one
// inside a word ("~/notes#2") is part of the value.
std::string_view without_comment(std::string_view line) {
    for (std::size_t i = 1; i < line.size(); ++i)
        if (line[i] == '#' && (line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// Its commands run as the user: nobody else may have been able to write them.
bool writable_by_others(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    return st.st_uid != ::geteuid() || (st.st_mode & 0022) != 0;
}

}  // namespace

std::string user_config_path() {
    std::string base = absolute_env("XDG_CONFIG_HOME");
    if (base.empty()) {
        const std::string home = absolute_env("HOME");
        if (home.empty()) return "";
        base = home + "/.config";
    }
    return base + "/quovarines/quovarines.conf";
}

std::string expand_home(std::string_view path) {
    if (path != "~" && !path.starts_with("~/")) return std::string(path);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return std::string(path);
    return home + std::string(path.substr(1));
}

std::vector<std::string> user_state_folders() {
    std::vector<std::string> folders;
    if (const std::string state = absolute_env("XDG_STATE_HOME"); !state.empty())
        folders.push_back(state + "/quovarines");
    if (const std::string home = absolute_env("HOME"); !home.empty())
        folders.push_back(home + "/.local/state/quovarines");
    return folders;
}

std::string user_state_folder() {
    const std::vector<std::string> folders = user_state_folders();
    return folders.empty() ? "" : folders.front();
}

UserConfig read_user_config() {
    return read_user_config(user_config_path());
}

UserConfig read_user_config(const std::string& path) {
    UserConfig config;
    config.path = path;
    if (path.empty()) return config;
    std::ifstream file(path);
    if (!file) return config;
    config.writable_by_others = writable_by_others(path);
    std::string raw;
    for (int n = 1; std::getline(file, raw); ++n) {
        const std::string line = trimmed(without_comment(raw));
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        const std::string name = trimmed(std::string_view(line).substr(0, equals));
        const std::string where = "ligne " + std::to_string(n) + " de " + path;
        if (equals == std::string::npos) {
            config.problems.push_back(where + " : « nom = valeur » attendu");
            continue;
        }
        const std::string value = trimmed(std::string_view(line).substr(equals + 1));
        if (name == "dossier") {
            config.folder = ConfigSetting{expand_home(value), n};
        } else if (name == "apres_enregistrement") {
            config.after_save = ConfigSetting{value, n};
        } else {
            std::string problem = where;
            problem += " : réglage inconnu « ";
            problem += name;
            problem += " » (dossier, apres_enregistrement)";
            config.problems.push_back(std::move(problem));
        }
    }
    return config;
}

}  // namespace qv

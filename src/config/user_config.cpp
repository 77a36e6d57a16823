#include "config/user_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace qv {
namespace {

// Relative paths in the XDG variables are to be ignored.
std::string absolute_env(const char* name) {
    const char* value = std::getenv(name);
    // Unset, empty and relative values all come back as "", which the callers test as one case.
    return value != nullptr && value[0] == '/' ? value : "";
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return "";
    // A character was found above, so the second search succeeds too: " a b" has first 1 and last
    // 3, which keeps 3 characters.
    return std::string(s.substr(first, s.find_last_not_of(" \t\r") - first + 1));
}

// A "#" after a blank begins a comment, as at the start of a line; one
// inside a word ("~/notes#2") is part of the value.
std::string_view without_comment(std::string_view line) {
    for (std::size_t i = 1; i < line.size(); ++i)
        if (line[i] == '#' && (line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

bool owned_safely(const struct stat& st) {
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

// A folder in which nobody else can put another file in place of the one read.
bool folder_kept(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !owned_safely(st)) return false;
    return (st.st_mode & 0022) == 0 || (st.st_mode & S_ISVTX) != 0;
}

std::string parent_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string real_home() {
    const char* home = std::getenv("HOME");
    char full[PATH_MAX];
    return home != nullptr && ::realpath(home, full) != nullptr ? std::string(full) : "/";
}

// The first folder above `path`, up to the home folder (or the root for a
// path outside it), that another user may rename in; empty when none.
std::string open_folder_above(const std::string& path, const std::string& home) {
    for (std::string dir = parent_of(path);; dir = parent_of(dir)) {
        if (!folder_kept(dir)) return dir;
        if (dir == home || dir == "/") return "";
    }
}

// Its commands run as the user, as ssh requires of its own files: the file
// opened belongs to the user or root and only they may write it, and so may
// every folder above it, by the name given and by the file's real name (a
// sticky folder keeps others' renames out). What fails that, or empty.
std::string untrusted_part(int fd, const std::string& path) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !owned_safely(st) || (st.st_mode & 0022) != 0) return path;
    char real[PATH_MAX];
    const ssize_t n =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), real, sizeof real - 1);
    if (n <= 0) return path;  // where it lies cannot be told: not to be trusted
    const std::string home = real_home();
    std::string folder = path.starts_with('/') ? open_folder_above(path, home) : "";
    if (folder.empty())
        folder = open_folder_above(std::string(real, static_cast<std::size_t>(n)), home);
    return folder;
}

// The whole file, read through the descriptor that was checked.
std::string read_all(int fd) {
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buf, static_cast<std::size_t>(n));
    }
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
    // Dropping only the tilde keeps the slash: with HOME=/home/u, "~/x" gives /home/u/x and "~"
    // gives /home/u.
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
    // Opened once: what is checked is what is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return config;
    config.untrusted = untrusted_part(fd, path);
    std::istringstream file(read_all(fd));
    ::close(fd);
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

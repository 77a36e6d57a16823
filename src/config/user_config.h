// The user's own settings, shared by both programs: the file
// $XDG_CONFIG_HOME/quovarines/quovarines.conf (~/.config/... when unset), of
// "name = value" lines, "#" comments (at the start of a line or after a
// blank) and blank lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct ConfigSetting {
    std::string value;  // blanks around it removed, a leading "~" expanded
    int line = 0;
};

struct UserConfig {
    std::string path;                         // where it was looked for
    std::optional<ConfigSetting> folder;      // "dossier ="
    std::optional<ConfigSetting> after_save;  // "apres_enregistrement ="
    std::vector<std::string> problems;        // lines not understood, in French
    // The file, or a folder above it, through which another user could
    // change its commands; empty when there is none.
    std::string untrusted;
};

// $XDG_CONFIG_HOME, else ~/.config, joined with quovarines/quovarines.conf.
std::string user_config_path();

// The settings of the file; a missing file gives none and no problem.
UserConfig read_user_config();
UserConfig read_user_config(const std::string& path);

// "~" and "~/..." made absolute from $HOME; anything else unchanged.
std::string expand_home(std::string_view path);

// $XDG_STATE_HOME/quovarines, then ~/.local/state/quovarines: those whose
// variable names an absolute folder, in that order.
std::vector<std::string> user_state_folders();

// The first of them; empty when there is none.
std::string user_state_folder();

}  // namespace qv

// The user's own command (the configuration's "apres_enregistrement =", a
// sync script typically), started once the diary has ended having saved.
#pragma once

#include <string>

namespace qv {

// Starts the configured command, if any, through /bin/sh -c in `folder` with
// QUOVARIN_DOSSIER naming it, detached from the terminal and the session,
// standard input and output on /dev/null; does not wait for it. Returns what
// the user is to read (UTF-8): why the command was not started, when the
// configuration may not be trusted with commands; else nothing.
std::string start_after_save_command(const std::string& folder);

}  // namespace qv

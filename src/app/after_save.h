// The user's own command (the configuration's "apres_enregistrement =", a
// sync script typically), started once the diary has ended having saved.
#pragma once

#include <sys/types.h>

#include <string>

namespace qv {

// The two files of a folder as they are, to tell afterwards whether a save
// replaced them (every save renames new files over the old ones).
struct PairStamp {
    struct File {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        long long modified_ns = 0;
        bool operator==(const File&) const = default;
    };
    File data, index;
    bool operator==(const PairStamp&) const = default;
};

PairStamp pair_stamp(const std::string& folder);

// Starts the configured command, if any, through /bin/sh -c in `folder` with
// QUOVARIN_DOSSIER naming it, detached from the terminal and the session,
// standard input and output on /dev/null; does not wait for it. Returns what
// the user is to read (UTF-8): why the command was not started, when the
// configuration may not be trusted with commands; else nothing.
std::string start_after_save_command(const std::string& folder);

}  // namespace qv

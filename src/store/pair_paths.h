// Where the two files of a folder really live: either name may be a symbolic
// link, followed to the file that gets the change.
#pragma once

#include <string>

#include "files/file_paths.h"

namespace qv {

struct PairPaths {
    explicit PairPaths(const std::string& folder);
    std::string data, index;            // the real files
    std::string data_dir, index_dir;    // their folders
    std::string data_copy, index_copy;  // the "~" copies, beside each real file
    std::string record;                 // the commit record of a save, beside the data file
};

}  // namespace qv

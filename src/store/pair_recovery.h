// What a start, a save or a reader makes of the remains of a save that did
// not finish (see CommitRecord): the committed pair is completed, anything
// else is dropped, and readers that may not write see the pair the next
// start will make.
#pragma once

#include <optional>
#include <string>

#include "store/commit_record.h"
#include "store/pair_paths.h"

namespace qv {

enum class Recovery {
    none,       // nothing was left over
    completed,  // a committed save was finished
    discarded,  // the remains of a save that had not committed were removed
};

// The record found beside the data file, if any, and what it says of the files on disk.
struct PairState {
    bool record_found = false;  // a regular file under the record's name, readable or not
    std::optional<CommitRecord> record;
    RecoveryPlan plan;
};

PairState examine_pair(const PairPaths& p);

// The file to read as the index of the committed pair.
std::string index_path_of(const PairPaths& p, const PairState& state);

// Completes or drops what an unfinished save left, and removes every
// temporary of the pair's names. The record is removed last, and only once
// the committed pair needs it no more.
Recovery recover_pair(const PairPaths& p);

// The size and digest of a regular file; nothing when it cannot be read.
std::optional<FileVersion> version_of(const std::string& path);

}  // namespace qv

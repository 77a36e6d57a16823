// What a start, a save or a reader makes of the remains of a save that did
// not finish (see CommitRecord): the committed pair is completed, the remains
// of a save that had not committed are dropped, and readers that may not
// write see the pair the next start will make. Only a record read whole and
// files read whole decide; anything else leaves every file as it is.
#pragma once

#include <optional>
#include <string>

#include "store/commit_record.h"
#include "store/pair_paths.h"

namespace qv {

enum class Recovery {
    none,        // nothing was left over
    completed,   // a committed save was finished
    discarded,   // the remains of a save that had not committed were removed
    unfinished,  // decided, but a step failed: the record stays for the next start
    undecided,   // the remains could not be read, or are not what their record names
};

struct RecoveryResult {
    Recovery outcome = Recovery::none;
    bool committed = false;  // unfinished: the pair to read is the new one
    int error = 0;           // unfinished, undecided: the errno; 0 for a record that does not match
    std::string file;        // the file (or "dossier de ...") that error concerns
};

// The record found beside the data file, if any, and what it says of the files on disk.
struct PairState {
    bool record_found = false;  // something under the record's name
    std::optional<CommitRecord> record;
    RecoveryPlan plan;
    int error = 0;     // a file that could not be read: nothing can be decided
    std::string file;  // that file, or the record when it does not match
    bool undecided() const { return record_found && plan.verdict == Verdict::undecided; }
};

PairState examine_pair(const PairPaths& p);

// The file to read as the index of the committed pair.
std::string index_path_of(const PairPaths& p, const PairState& state);

// Completes or drops what an unfinished save left, then removes every
// temporary a save of this pair makes. The record is removed once the files
// it names need it no more, and before any of them.
RecoveryResult recover_pair(const PairPaths& p);

}  // namespace qv

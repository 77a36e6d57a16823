// Where both programs find the diary when no folder is given: QUOVARIN_DOSSIER,
// then the "dossier =" line of the user's configuration, then the current
// folder. One rule, so that the full screen and the companion share a diary.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct PairLocation {
    std::string folder = ".";
    std::string origin;                 // the setting that chose it, in French; empty: none
    std::vector<std::string> problems;  // configuration lines not understood, in French
    bool from_file = false;             // a file's path has no current folder to be relative to
    bool configured() const { return !origin.empty(); }
};

PairLocation locate_pair();

// Why a configured folder cannot be used (a file's relative path, missing, or without
// its pair when `pair_needed`), in French; empty when it can. The current
// folder is always usable: a first run there makes the pair.
std::string location_problem(const PairLocation& location, bool pair_needed);

}  // namespace qv

// Where the companion's verbs find the diary when --dossier is not given:
// QUOVARIN_DOSSIER, then the "dossier =" line of the user's configuration,
// then the current folder.
#pragma once

#include <ostream>
#include <string>

namespace qv {

enum class PairNeeded { yes, no };  // no: creer, which makes the folder and the pair

// The folder when --dossier is not given, or a Failure naming the setting
// that points to a missing folder or to one without its pair. Problems in the
// configuration file are noted on `err`.
std::string diary_folder(PairNeeded pair, std::ostream& err);

}  // namespace qv

// Why a save or an open failed, said in French for the user: the file, then the reason.
#pragma once

#include <string>

#include "store/files.h"

namespace qv {

// "quovarin.don : écriture refusée dans le dossier" (UTF-8).
std::string save_failure_text(const SaveResult& result);

// The same for one file replaced on its own (see replace_file), or a folder
// made: `path` failed at `step` with the errno `err`.
std::string replace_failure_text(const std::string& path, int err, SaveStep step);

// "quovarin.don : lecture refusée", for a LoadStatus::open_refused (UTF-8).
std::string open_failure_text(const LoadResult& result);

}  // namespace qv

// Why a save or an open failed, said in French for the user: the file, then the reason.
#pragma once

#include <string>

#include "store/files.h"

namespace qv {

// "quovarin.don : écriture refusée dans le dossier" (UTF-8).
std::string save_failure_text(const SaveResult& result);

// "quovarin.don : lecture refusée", for a LoadStatus::open_refused (UTF-8).
std::string open_failure_text(const LoadResult& result);

}  // namespace qv

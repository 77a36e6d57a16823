// Why a save or an open failed, said in French for the user: the file, then the reason.
#pragma once

#include <string>

#include "store/files.h"

namespace qv {

// "quovarin.don : écriture refusée dans le dossier" (UTF-8).
std::string save_failure_text(const SaveResult& result);

// Why the remains of an interrupted save stay, for Recovery::undecided and
// Recovery::unfinished: ".quovarin.don.commit : ne correspond pas ..." (UTF-8).
std::string recovery_text(const RecoveryResult& result);

// "quovarin.don : lecture refusée", for a LoadStatus::open_refused (UTF-8).
std::string open_failure_text(const LoadResult& result);

}  // namespace qv

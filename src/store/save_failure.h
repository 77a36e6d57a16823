// Why a save failed, said in French for the user: the file, then the reason.
#pragma once

#include <string>

#include "store/files.h"

namespace qv {

// "quovarin.don : écriture refusée dans le dossier" (UTF-8).
std::string save_failure_text(const SaveResult& result);

}  // namespace qv

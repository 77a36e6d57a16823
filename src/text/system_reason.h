// The system's reasons for an error number, in French: the words of every
// message, whatever the locale.
#pragma once

#include <string>

namespace qv {

// "disque plein", "dossier introuvable"... (UTF-8).
std::string system_reason(int err);

// The reason as a read says it: a refusal is "lecture refusée", a missing
// file "fichier introuvable".
std::string read_reason(int err);

// The reason as a write says it: a refusal is "écriture refusée".
std::string write_reason(int err);

}  // namespace qv

/*
 * Turns an errno into a short French reason. system_reason holds the general wording, with a
 * numbered fallback for values it has no phrase for. read_reason and write_reason first settle the
 * few errors whose wording depends on the operation, then pass the rest to it, so a phrase changed
 * in the switch reaches all three.
 */
#include "text/system_reason.h"

#include <cerrno>
#include <cstring>

namespace qv {

std::string system_reason(int err) {
    switch (err) {
        case ENOSPC:
            return "disque plein";
        case EDQUOT:
            return "quota de disque dépassé";
        case EFBIG:
            return "fichier plus grand que la taille permise";
        case EROFS:
            return "disque en lecture seule";
        case EIO:
            return "erreur d'entrée-sortie du disque";
        case ENOENT:
        case ENOTDIR:
            return "dossier introuvable";
        case ELOOP:
            return "boucle de liens symboliques";
        case ENAMETOOLONG:
            return "nom de fichier trop long";
        case EMFILE:
        case ENFILE:
            return "trop de fichiers ouverts";
        case ENOMEM:
            return "mémoire insuffisante";
        case EBUSY:
        case ETXTBSY:
            return "fichier occupé";
        case EACCES:
        case EPERM:
            return "accès refusé";
        case EISDIR:
            return "c'est un dossier";
        case EEXIST:
            return "le fichier existe déjà";
        case ENOTEMPTY:
            return "dossier non vide";
        case EXDEV:
            return "sur un autre disque";
        case EINTR:
            return "interrompu";
        // EWOULDBLOCK has the same value on Linux, so it lands here too; a case of its own would
        // be a duplicate and not compile.
        case EAGAIN:
            return "ressource momentanément indisponible";
        case ENXIO:
        case ENODEV:
            return "périphérique absent";
        case EPIPE:
            return "tube fermé par le lecteur";
        default:
            break;
    }
    // strerrorname_np is a glibc function that gives the symbol and not a sentence, so no text in
    // the locale's language slips in. It returns null for an unknown number. EINVAL, 22 on Linux,
    // reads "erreur du système EINVAL (n° 22)"; an unknown 9999 reads "erreur du système n° 9999".
    const char* name = ::strerrorname_np(err);
    const std::string number = "n° " + std::to_string(err);
    return "erreur du système " + (name ? std::string(name) + " (" + number + ")" : number);
}

std::string read_reason(int err) {
    if (err == EACCES || err == EPERM) return "lecture refusée";
    // Tested before the general wording, which would blame the folder for ENOENT. write_reason has
    // no such test and keeps "dossier introuvable".
    if (err == ENOENT) return "fichier introuvable";
    return system_reason(err);
}

std::string write_reason(int err) {
    if (err == EACCES || err == EPERM) return "écriture refusée";
    return system_reason(err);
}

}  // namespace qv

// The words of a failed save or start: the file that failed, then why, as the
// step that failed sees it.
#include "store/save_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace qv {
namespace {

// Results are built by hand, so no disk is touched. The same error reads differently by step:
// EACCES is a write-protected file at check, a replacement refused by the folder at rename, and a
// refused read at copy, while EIO keeps its words and copy adds a clause of its own.
TEST(SaveFailure, EachStepSaysItsReasonAndNamesItsFile) {
    const struct Case {
        SaveStep step;
        // An errno value, or 0 when no system call failed: the recovery case with 0 reports a
        // record that does not match its files, while the one with EMFILE gives the system's
        // reason.
        int err;
        // Begins each message, whatever path the step was working on.
        const char* location;
        // The file the step was handling. Its last component is quoted when something stands in
        // the way: d/.quovarin.don.AbCdEf.tmp with EEXIST at create shows the temporary name,
        // while the message still begins with quovarin.don. At rename, ENOTEMPTY and EEXIST read
        // alike, since POSIX allows either for a folder that is not empty.
        const char* path;
        const char* text;
    } cases[] = {
        {SaveStep::check, EACCES, "quovarin.don", "d/quovarin.don",
         "quovarin.don : fichier protégé en écriture"},
        {SaveStep::check, EPERM, "quovarin.idx", "d/quovarin.idx",
         "quovarin.idx : fichier d'un autre dans un dossier partagé (sticky)"},
        {SaveStep::check, EIO, "quovarin.idx", "d/quovarin.idx",
         "quovarin.idx : erreur d'entrée-sortie du disque"},
        {SaveStep::create, EPERM, "quovarin.don", "d/quovarin.don",
         "quovarin.don : écriture refusée dans le dossier"},
        {SaveStep::create, EEXIST, "quovarin.don", "d/.quovarin.don.AbCdEf.tmp",
         "quovarin.don : « .quovarin.don.AbCdEf.tmp » prend la place du fichier temporaire"},
        {SaveStep::create, EROFS, "quovarin.don", "d/quovarin.don",
         "quovarin.don : disque en lecture seule"},
        {SaveStep::write, EACCES, "quovarin.idx", "d/.quovarin.idx.AbCdEf.tmp",
         "quovarin.idx : écriture refusée"},
        {SaveStep::write, EPERM, "quovarin.idx", "d/.quovarin.idx.AbCdEf.tmp",
         "quovarin.idx : écriture refusée"},
        {SaveStep::none, EACCES, "quovarin.idx", "d/quovarin.idx",
         "quovarin.idx : écriture refusée"},
        {SaveStep::write, EIO, "quovarin.idx", "d/.quovarin.idx.AbCdEf.tmp",
         "quovarin.idx : erreur d'entrée-sortie du disque"},
        {SaveStep::rename, EPERM, "quovarin.don~", "d/quovarin.don~",
         "quovarin.don~ : remplacement refusé par le dossier"},
        {SaveStep::rename, EACCES, "quovarin.don", "d/quovarin.don",
         "quovarin.don : remplacement refusé par le dossier"},
        {SaveStep::rename, ENOTEMPTY, "quovarin.idx~", "d/quovarin.idx~",
         "quovarin.idx~ : « quovarin.idx~ » est un dossier"},
        {SaveStep::rename, EEXIST, "quovarin.don~", "d/quovarin.don~",
         "quovarin.don~ : « quovarin.don~ » est un dossier"},
        {SaveStep::rename, EXDEV, "quovarin.idx", "d/quovarin.idx",
         "quovarin.idx : sur un autre disque"},
        {SaveStep::flush, EIO, "dossier de quovarin.don", "d",
         "dossier de quovarin.don : erreur d'entrée-sortie du disque"},
        {SaveStep::flush, EACCES, "dossier de quovarin.don", "d",
         "dossier de quovarin.don : écriture refusée"},
        {SaveStep::copy, EACCES, "quovarin.idx", "d/quovarin.idx",
         "quovarin.idx : lecture refusée : copie ~ impossible"},
        {SaveStep::copy, EIO, "quovarin.don", "d/quovarin.don",
         "quovarin.don : erreur d'entrée-sortie du disque : copie ~ impossible"},
        {SaveStep::recovery, 0, ".quovarin.don.commit", "d/.quovarin.don.commit",
         ".quovarin.don.commit : ne correspond pas aux fichiers qu'il nomme : rien n'y est touché "
         "(voir FICHIERS dans le manuel)"},
        {SaveStep::recovery, EMFILE, "quovarin.don", "d/quovarin.don",
         "quovarin.don : trop de fichiers ouverts : enregistrement interrompu laissé tel quel"},
    };
    for (const Case& c : cases) {
        SaveResult r;
        // The same status serves every case, so the differences between the expected texts come
        // from the step, the error, the location and the path.
        r.status = SaveStatus::create_failed;
        r.failure = {c.err, c.location};
        r.step = c.step;
        r.path = c.path;
        EXPECT_EQ(save_failure_text(r), c.text);
    }
}

// A message has three parts: the file, the reason, then what became of the interrupted save. EIO
// ends in "inachevé" when the outcome is unfinished and in "laissé tel quel" when it is undecided.
TEST(SaveFailure, RecoveriesLeftAsTheyAreSayWhy) {
    const struct Case {
        Recovery outcome;
        int err;
        const char* file;
        const char* text;
    } cases[] = {
        {Recovery::unfinished, EACCES, "quovarin.idx",
         "quovarin.idx : écriture refusée : enregistrement interrompu inachevé"},
        {Recovery::unfinished, EIO, "dossier de quovarin.idx",
         "dossier de quovarin.idx : erreur d'entrée-sortie du disque : enregistrement interrompu "
         "inachevé"},
        {Recovery::undecided, EIO, ".quovarin.idx.AbCdEf.tmp",
         ".quovarin.idx.AbCdEf.tmp : erreur d'entrée-sortie du disque : enregistrement interrompu "
         "laissé tel quel"},
        {Recovery::undecided, ENOENT, ".quovarin.don.commit",
         ".quovarin.don.commit : fichier introuvable : enregistrement interrompu laissé tel quel"},
    };
    for (const Case& c : cases) {
        RecoveryResult r;
        r.outcome = c.outcome;
        r.error = c.err;
        r.file = c.file;
        EXPECT_EQ(recovery_text(r), c.text);
    }
}

// EACCES and EPERM share one text here, and it speaks of reading, unlike the refusals met while
// saving.
TEST(SaveFailure, AnOpenRefusedSaysWhy) {
    // Class template deduction turns each literal into a const char*, so texts of different
    // lengths still give pairs of one type, which the braced list needs.
    for (const auto& [err, text] :
         {std::pair{EACCES, "quovarin.idx : lecture refusée"},
          std::pair{EPERM, "quovarin.idx : lecture refusée"},
          std::pair{EIO, "quovarin.idx : erreur d'entrée-sortie du disque"}}) {
        LoadResult r;
        r.status = LoadStatus::open_refused;
        r.failure = {err, "quovarin.idx"};
        EXPECT_EQ(open_failure_text(r), text);
    }
}

}  // namespace
}  // namespace qv

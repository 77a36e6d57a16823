/*
 * Checks the French wording of system error numbers, first over a range, then by exact text for
 * chosen cases.
 */
#include "text/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace qv {
namespace {

TEST(SystemReasonTest, EveryErrorNumberIsSaidInFrench) {
    // The range ends at 133, the number of EHWPOISON in the table below.
    for (int err = 1; err < 134; ++err) {
        const std::string why = system_reason(err);
        EXPECT_NE(why, std::strerror(err)) << err;
        EXPECT_FALSE(why.empty()) << err;
    }
    // The function is part of the case because one number reads differently by context: ENOENT is
    // a missing folder for system_reason, a missing file for read_reason.
    const struct {
        int err;
        std::string (*reason)(int);
        const char* text;
    } cases[] = {
        {ENOENT, system_reason, "dossier introuvable"},
        {ENOENT, read_reason, "fichier introuvable"},
        {EACCES, read_reason, "lecture refusée"},
        {EACCES, write_reason, "écriture refusée"},
        {ENOSPC, write_reason, "disque plein"},
        {EROFS, write_reason, "disque en lecture seule"},
        {EHWPOISON, system_reason, "erreur du système EHWPOISON (n° 133)"},
        {41, system_reason, "erreur du système n° 41"},  // no such error on Linux
    };
    for (const auto& c : cases) EXPECT_EQ(c.reason(c.err), c.text) << c.err;
}

}  // namespace
}  // namespace qv

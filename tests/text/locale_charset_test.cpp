/*
 * Checks the conversion between UTF-8 and the character set that a codeset name stands for. The
 * first test sorts names into one-byte sets and those handled as UTF-8; the second converts with
 * one-byte sets and compares exact bytes.
 */
#include "text/locale_charset.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(LocaleCharset, SetsOfOneByteACharacterAreKnownOthersCountAsUtf8) {
    const struct {
        const char* codeset;
        bool utf8;
    } cases[] = {
        {"UTF-8", true},        {"ANSI_X3.4-1968", true}, {"", true},
        {"EUC-JP", true},       {"NO-SUCH-SET", true},    {"ISO-8859-1", false},
        {"ISO-8859-15", false}, {"KOI8-R", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LocaleCharset(c.codeset).utf8(), c.utf8) << c.codeset;
}

TEST(LocaleCharset, ConvertsBothWaysWithClosestFormsForWhatTheSetLacks) {
    // The tables below hold references to these two sets, so they must be declared first and
    // outlive them.
    const LocaleCharset latin1("ISO-8859-1"), latin9("ISO-8859-15");
    const struct {
        const LocaleCharset& set;
        std::string bytes, utf8;
    } both_ways[] = {
        {latin1, "F\xEAte \xA7 \xE0 No\xEBl", "Fête § à Noël"},
        {latin9, "10 \xA4", "10 €"},
        {latin1, "plain ASCII", "plain ASCII"},
    };
    for (const auto& c : both_ways) {
        EXPECT_EQ(c.set.to_utf8(c.bytes), c.utf8);
        EXPECT_EQ(c.set.from_utf8(c.utf8), c.bytes);
    }
    // These go one way only: "10 EUR" would not come back as a euro sign. A character with no
    // closest form becomes a single "?", whatever its length in UTF-8.
    const struct {
        const LocaleCharset& set;
        std::string utf8, bytes;
    } lacking[] = {
        {latin1, "10 €", "10 EUR"},
        {latin1, "l’été", "l'\xE9t\xE9"},
        {latin1, "Œuvre ♥ 日", "OEuvre ? ?"},
        {latin1, "f\xEAte.ics", "f\xEAte.ics"},  // no UTF-8: a file name passes as it is
    };
    for (const auto& c : lacking) EXPECT_EQ(c.set.from_utf8(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(LocaleCharset("KOI8-R").to_utf8("\xC6"), "ф");
    EXPECT_EQ(LocaleCharset().from_utf8("Fête €"), "Fête €") << "UTF-8 left as it is";
    EXPECT_EQ(latin1.byte_of(U'é'), 0xE9);
    EXPECT_FALSE(latin1.byte_of(U'€').has_value());
}

}  // namespace
}  // namespace qv

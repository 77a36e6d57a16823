#include "files/digest.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// The published FNV-1a 64-bit values: the export's UIDs and the sync state's
// fingerprints already written by earlier versions depend on them.
TEST(Fnv1aTest, KeepsThePublishedValues) {
    const struct {
        const char* bytes;
        std::uint64_t hash;
    } cases[] = {
        {"", 0xcbf29ce484222325ull},
        {"a", 0xaf63dc4c8601ec8cull},
        {"foobar", 0x85944171f73967e8ull},
        {"\xE9t\xE9", 0x8072001b9fe5a1fbull},  // bytes above 0x7F count as unsigned
    };
    for (const auto& c : cases) EXPECT_EQ(fnv1a(c.bytes), c.hash) << c.bytes;
    static_assert(fnv1a("a") == 0xaf63dc4c8601ec8cull);
}

}  // namespace
}  // namespace qv

#include "console/terminal/restore_sequence.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(WithoutPadding, DropsThePaddingMarksAndNothingElse) {
    struct Case {
        const char* capability;
        const char* bytes;
    };
    const Case cases[] = {
        {nullptr, ""},  // the entry has no such string
        {"\033[m", "\033[m"},
        {"\033[?1049l$<5>", "\033[?1049l"},
        {"$<2*/>\033[0m$<10>\017", "\033[0m\017"},
        {"a$b", "a$b"},              // a dollar alone is a byte like any other
        {"\033[m$<5", "\033[m$<5"},  // an unclosed mark is kept as it stands
    };
    for (const Case& c : cases)
        EXPECT_EQ(without_padding(c.capability), c.bytes) << (c.capability ? c.capability : "null");
}

}  // namespace
}  // namespace qv

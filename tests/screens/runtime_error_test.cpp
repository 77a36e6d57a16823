#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "screens/store_screens.h"
#include "support/screen_test.h"

namespace qv {
namespace {

class RuntimeErrorTest : public test::ScreenTest {};

// The stop's number is the exit status: a kind of its own where the system gave no errno.
TEST_F(RuntimeErrorTest, NumberIsTheKindsOrTheSystemsError) {
    struct Case {
        IoFailure failure;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {{0, "quovarin.idx", IoKind::short_read}, 100, "Runtime error 100 at quovarin.idx."},
        {{0, "allocation de la table", IoKind::no_memory},
         203,
         "Runtime error 203 at allocation de la table."},
        {{EIO, "quovarin.don"}, EIO, "Runtime error 005 at quovarin.don."},
    };
    for (const Case& c : cases) {
        const int status = run_to_end([&] { runtime_error_stop(console, c.failure); });
        EXPECT_EQ(status, c.status) << c.line;
        EXPECT_NE(dump().find(c.line), std::string::npos) << dump();
    }
}

}  // namespace
}  // namespace qv

#include "store/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

// flock locks belong to open files, so the second instance is a child that
// opens the folder for itself.
int second_instance_gets_lock(const std::string& folder) {
    return test::run_in_child([&] { return InstanceLock::acquire(folder).has_value() ? 1 : 0; });
}

TEST(InstanceLock, KeepsASecondInstanceOutWhileHeld) {
    test::TempFolder f;
    {
        const auto lock = InstanceLock::acquire(f.path());
        ASSERT_TRUE(lock.has_value());
        EXPECT_EQ(second_instance_gets_lock(f.path()), 0);
    }
    EXPECT_EQ(second_instance_gets_lock(f.path()), 1);
    EXPECT_TRUE(f.names().empty());
}

TEST(InstanceLock, AFailedCheckIsNotTakenForAnotherInstance) {
    test::TempFolder f;
    LockRefusal refusal;
    EXPECT_FALSE(InstanceLock::acquire(f.file("nowhere"), refusal).has_value());
    EXPECT_EQ(refusal.error, ENOENT);
    EXPECT_FALSE(refusal.busy());
    // With every descriptor in use, the folder cannot even be opened.
    EXPECT_EQ(test::run_in_child([&] {
                  const rlimit none{0, 0};
                  if (::setrlimit(RLIMIT_NOFILE, &none) != 0) return 2;
                  return !InstanceLock::acquire(f.path(), refusal) && refusal.error == EMFILE ? 0
                                                                                              : 1;
              }),
              0);
}

}  // namespace
}  // namespace qv

// Running part of a test in a child process.
#pragma once

#include <functional>

namespace qv::test {

// Runs f in a child process and gives back f's result (0..255), or -1 when the
// child did not end normally. Unprivileged: when the tests run as root, the
// child runs as nobody, so that file permissions bind it.
int run_in_child(const std::function<int()>& f, bool unprivileged = false);

}  // namespace qv::test

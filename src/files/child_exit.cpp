#include "files/child_exit.h"

#include <unistd.h>

// Defined only in a build with clang's source-based coverage; the name is the runtime's.
extern "C" int __llvm_profile_write_file(void)  // NOLINT(bugprone-reserved-identifier)
    __attribute__((weak));

namespace qv {

void end_child(int status) {
    if (__llvm_profile_write_file) __llvm_profile_write_file();
    ::_exit(status);
}

}  // namespace qv

// The step of a file's replacement that failed, for the message that explains it.
#pragma once

namespace qv {

enum class SaveStep {
    none,
    check,   // an existing file that may not be replaced
    create,  // the temporary file beside it
    write,   // writing, flushing or closing the temporary file
    rename,  // putting it in the place of the old file
};

}  // namespace qv

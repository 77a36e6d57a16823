// The step of a file's replacement that failed, for the message that explains it.
#pragma once

namespace qv {

enum class SaveStep {
    none,
    check,     // an existing file that may not be replaced
    create,    // the temporary file beside it
    write,     // writing, flushing or closing the temporary file
    rename,    // putting it in the place of the old file
    flush,     // flushing a folder after the renames: path is the folder
    copy,      // reading the pair replaced, for its "~" copies
    recovery,  // the remains of an earlier save, left as they are: error 0 when they do
               // not match their record, else the errno of the file that could not be read
};

}  // namespace qv

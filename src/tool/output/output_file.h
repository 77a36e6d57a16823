// The file an export writes: never one of the diary's own files, and
// replaced whole or not at all.
#pragma once

#include <string>

namespace qv {

// True when `path`, through any links, is one of the files of the diary in
// `folder`: the pair, its "~" copies or the record of a save, existing or not.
bool is_diary_file(const std::string& folder, const std::string& path);

// The refusal of such a path as an output; `what` says what was to be written
// ("l'export", "le planning").
std::string diary_file_refusal(const std::string& path, const char* what);

// Replaces the real file `path` leads to by `content` (see replace_file); a
// device or a pipe is written to as it is. 0, or the errno (EISDIR for a
// folder); a failure leaves the old file as it was.
int write_output_file(const std::string& path, const std::string& content);

}  // namespace qv

// The file an export writes: never one of the diary's two files, and
// replaced whole or not at all.
#pragma once

#include <optional>
#include <string>

namespace qv {

// True when `path`, through any links, is the data or the index file of the
// diary in `folder`.
bool is_diary_file(const std::string& folder, const std::string& path);

// Writes `content` to a temporary file beside the real file `path` leads to,
// flushes it and renames it over that file. nullopt on success, else the
// system's reason; a failure leaves the old file as it was.
std::optional<std::string> replace_file(const std::string& path, const std::string& content);

}  // namespace qv

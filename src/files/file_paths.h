// Paths of the files being replaced. Either may be a symbolic link: saves,
// locks and copies then work beside the file it points to, so the link stays
// a link and its target gets the change.
#pragma once

#include <string>

namespace qv {

// The path reached by following `path` while it names a symbolic link, even
// when the last target does not exist yet (a save then creates it). A loop of
// links is left unresolved: opening it fails with the system's reason.
std::string follow_links(const std::string& path);

// The last part of a path: the file's own name.
std::string base_of(const std::string& path);

// The folder part of a path ("." when it has none).
std::string folder_of(const std::string& path);

// The prefix of the temporaries that replace `path` (see StagedFile): "." + its name + ".".
std::string temp_prefix_of(const std::string& path);

}  // namespace qv

/*
 * Follows the links of both names first, then derives the folders, copies and commit record from
 * the real paths.
 */
#include "store/pair_paths.h"

#include "files/posix_file.h"
#include "store/files.h"

namespace qv {

// Initializers read earlier members, so the declaration order matters.
PairPaths::PairPaths(const std::string& folder)
    : data(follow_links(join_path(folder, kDataFileName))),
      index(follow_links(join_path(folder, kIndexFileName))),
      data_dir(folder_of(data)),
      index_dir(folder_of(index)),
      data_copy(data + "~"),
      index_copy(index + "~"),
      record(join_path(data_dir, (temp_prefix_of(data) + "commit").c_str())) {}

}  // namespace qv

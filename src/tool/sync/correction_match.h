// Whether a new event of the diary is plainly the correction of one it no
// longer holds: the diary has no edit, a correction is a deletion and a new
// event.
#pragma once

#include <string>

#include "tool/sync/sync_state.h"

namespace qv {

// The edit distance of two texts, in characters (code page 437 has one byte each).
std::size_t edit_distance(const std::string& a, const std::string& b);

// Of one kind (dated or permanent, never a feast), and either the same text
// on another day or the same day with a text at most a third of the longer
// one apart (a changed hour, a typo).
bool is_correction(const EventKey& was, const EventKey& now);

}  // namespace qv

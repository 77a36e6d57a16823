// An event's text typed on the command line, as the diary keeps it.
#pragma once

#include <iosfwd>
#include <string>

namespace qv {

// Code page 437, cut to the list's width, with a note for every change made to it.
std::string typed_event_text(const std::string& typed, std::ostream& err);

}  // namespace qv

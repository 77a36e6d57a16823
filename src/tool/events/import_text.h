// Texts coming from other programs, brought to what an event may hold.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Leading and trailing blanks removed, then cut to kTextWidth bytes;
// `cut` tells whether anything was cut.
std::string fit_event_text(std::string_view cp437, bool& cut);

}  // namespace qv

// JSON strings, for the machine-readable listings.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The UTF-8 text as a JSON string, quotes included: quotes, backslashes and
// control characters escaped.
std::string json_string(std::string_view utf8);

}  // namespace qv

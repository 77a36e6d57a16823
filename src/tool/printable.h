// Values from files and the command line shown in messages and agenda lines:
// no control character may reach the terminal, where an escape sequence
// could retitle it, recolour it or worse.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// C0 and C1 control characters, DEL and bytes that are not UTF-8 become "?".
std::string printable(std::string_view utf8);

}  // namespace qv

// The fixed texts of the three help pages.
#pragma once

#include <array>
#include <string>

namespace qv {

inline constexpr int kHelpPages = 3;
inline constexpr int kHelpLines = 15;

using HelpPage = std::array<std::string, kHelpLines>;

// Page 1..3, as code page 437 lines of at most 67 characters.
const HelpPage& help_page(int page);

}  // namespace qv

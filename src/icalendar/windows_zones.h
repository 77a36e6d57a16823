// Windows time zone names, as Outlook and Exchange write them in TZID, and the
// zone of the time zone database each stands for (CLDR's windowsZones, the
// territory "001" of each).
#pragma once

#include <optional>
#include <string_view>

namespace qv {

std::optional<std::string_view> zone_for_windows_name(std::string_view windows_name);

}  // namespace qv

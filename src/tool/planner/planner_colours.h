// The planning's colours, the same on paper and in a browser: the list's
// critical colours in the palette's light shades, so that black text stays
// legible when printed, and the shades of weekends and feasts. Each also has
// a shape, for a print in gray.
#pragma once

#include <cstdint>

#include "dates/critical_window.h"

namespace qv {

inline constexpr std::uint32_t kOverdueColour = 0xFF5555;  // red
inline constexpr std::uint32_t kTodayColour = 0xAAAAAA;    // light gray
inline constexpr std::uint32_t kComingColour = 0xFF55FF;   // magenta
inline constexpr std::uint32_t kWeekendColour = 0xE6E6E6;
inline constexpr std::uint32_t kFeastColour = 0xCFE0F5;
inline constexpr std::uint32_t kFeastBarColour = 0x3060B0;
inline constexpr std::uint32_t kHolidayHatchColour = 0x707070;
inline constexpr std::uint32_t kRuleColour = 0x808080;
inline constexpr std::uint32_t kWeekNumberColour = 0x505050;

inline std::uint32_t urgency_rgb(Urgency u) {
    switch (u) {
        case Urgency::overdue:
            return kOverdueColour;
        case Urgency::today:
            return kTodayColour;
        case Urgency::coming:
            return kComingColour;
    }
    return 0xFFFFFF;
}

}  // namespace qv

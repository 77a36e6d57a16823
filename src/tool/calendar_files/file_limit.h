// Other calendars' files are read whole: a bound keeps a hostile one from
// taking the memory and the time, in the import and the sync alike.
#pragma once

#include <cstddef>

namespace qv {

inline constexpr std::size_t kMaxCalendarFileBytes = 16u << 20;  // "16 Mio (16 777 216 octets)"

}  // namespace qv

// Readable failure messages for records.
#pragma once

#include <ostream>

#include "store/event_record.h"

namespace qv {

inline void PrintTo(const EventRecord& r, std::ostream* os) {
    *os << "{slot " << r.slot << ", " << r.day << "/" << r.month << "/" << r.year << ", \""
        << r.text << "\", \"" << r.weekday << "\", " << r.day_number << "}";
}

}  // namespace qv

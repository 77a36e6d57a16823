#include "store/sort.h"

#include <utility>

namespace qv {

int sort_by_day_number(EventTable& table) {
    int exchanges = 0;
    // A NaN read from a damaged file is never smaller than anything, so the
    // passes still end.
    for (int gap = MAX_EVENTS / 2; gap >= 1; gap /= 2) {
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (int i = 1; i <= MAX_EVENTS - gap; ++i) {
                if (table[i + gap].day_number < table[i].day_number) {
                    std::swap(table[i], table[i + gap]);
                    exchanged = true;
                    ++exchanges;
                }
            }
        }
    }
    for (int i = 1; i <= MAX_EVENTS; ++i) table[i].slot = static_cast<std::int16_t>(i);
    return exchanges;
}

}  // namespace qv

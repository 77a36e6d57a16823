#include "screens/yes_no.h"

namespace qv {

char ask_yes_no(Console& c) {
    for (;;) {
        const std::uint8_t key = upper_case(c.read_key());
        if (key == 0) {
            c.read_key();  // the scan code of an extended key answers nothing
            continue;
        }
        if (key == 'O' || key == 'N') return static_cast<char>(key);
    }
}

void read_any_key(Console& c) {
    if (c.read_key() == 0) c.read_key();
}

}  // namespace qv

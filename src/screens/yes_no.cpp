#include "screens/yes_no.h"

namespace qv {

char ask_yes_no(Console& c) {
    for (;;) {
        // An extended key answers nothing: its scan code is read and dropped.
        const std::uint8_t key = upper_case(c.read_whole_key().ch);
        if (key == 'O' || key == 'N') return static_cast<char>(key);
    }
}

void read_any_key(Console& c) {
    c.read_whole_key();
}

}  // namespace qv

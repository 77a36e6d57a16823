/*
 * Turns a screen into text for failing assertions, and text into key presses for scripts. The
 * dumps only read the screen, and attr_run adds the dump of a row's attributes to its failure.
 * Type works the other way: it decodes its string and pushes one key a character to the backend.
 */
#include "support/screen_test.h"

#include <cstdio>
#include <stdexcept>

#include "text/cp437.h"

namespace qv::test {

std::string dump_screen(const Screen& screen) {
    // Four blanks match the width of the "%2d |" label, so that the digit x % 10 stands over
    // column x: 1 over column 1, 0 over column 10.
    std::string out = "\n    ";
    for (int x = 1; x <= kScreenWidth; ++x) out += static_cast<char>('0' + x % 10);
    out += '\n';
    for (int y = 1; y <= kScreenHeight; ++y) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d |", y);
        out += label;
        out += screen.row_text(y);
        out += "|\n";
    }
    return out;
}

std::string dump_attrs(const Screen& screen, int y) {
    std::string out;
    for (int x = 1; x <= kScreenWidth; ++x) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", screen.cell(x, y).attr);
        out += hex;
    }
    return out;
}

::testing::AssertionResult ScreenTest::attr_run(int x1, int x2, int y, std::uint8_t a) const {
    // Stops at the first cell that differs; an empty run (x1 > x2) succeeds.
    for (int x = x1; x <= x2; ++x) {
        if (attr(x, y) != a) {
            return ::testing::AssertionFailure()
                   << "cell (" << x << "," << y << ") has attribute " << int(attr(x, y))
                   << ", expected " << int(a) << "\nrow " << y << ": "
                   << dump_attrs(console.screen, y);
        }
    }
    return ::testing::AssertionSuccess();
}

void ScreenTest::type(std::string_view utf8) {
    while (!utf8.empty()) {
        char32_t c = 0;
        const int len = decode_utf8(utf8, c);
        // A length of 0 (incomplete character) must stop here too: nothing would be removed and
        // the loop would not end.
        if (len <= 0) throw std::invalid_argument("the script is not UTF-8");
        utf8.remove_prefix(static_cast<std::size_t>(len));
        backend.push_key(typed_key(c));
    }
}

}  // namespace qv::test

/*
 * Makes plain text of the active window in two passes: the first finds the last row that is not
 * blank, the second writes the rows down to it.
 */
#include "console/last_words.h"

#include "text/cp437.h"

namespace qv {

std::string last_words(const Screen& screen, int exit_status) {
    if (exit_status == 255) return "^C\n";
    const Rect w = screen.window();
    // Starts above the window, so that a blank one gives no lines.
    int last_row = w.y1 - 1;
    for (int y = w.y1; y <= w.y2; ++y)
        for (int x = w.x1; x <= w.x2; ++x)
            if (cp437_to_unicode(screen.cell(x, y).ch) != U' ') last_row = y;
    std::string text;
    for (int y = w.y1; y <= last_row; ++y) {
        std::string line = screen.row_text(y, w.x1, w.x2);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

}  // namespace qv

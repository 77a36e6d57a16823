/*
 * Measures how far apart two texts are, and uses that to tell a corrected event from an unrelated
 * one.
 */
#include "tool/sync/correction_match.h"

#include <algorithm>
#include <vector>

namespace qv {

std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // One row is enough: row[j] still holds the line above, and diagonal the value it had
            // one column back.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool is_correction(const EventKey& was, const EventKey& now) {
    if (was.kind != now.kind || was.kind == EventKind::feast || was == now) return false;
    const bool same_day = was.day == now.day && was.month == now.month && was.year == now.year;
    if (was.text == now.text) return !same_day;
    if (!same_day) return false;
    // "Dentiste 9h" to "Dentiste 10h" is 2 edits over 12 characters: 6 <= 12, a correction.
    return 3 * edit_distance(was.text, now.text) <= std::max(was.text.size(), now.text.size());
}

}  // namespace qv

/*
 * Compares event texts with typed words by bringing both to the same lower-case, accentless form.
 * search_words prepares the typed words once; holds_all_words then folds the text it is given and
 * looks for the words in it.
 */
#include "tool/events/text_match.h"

#include "text/closest_text.h"
#include "text/cp437.h"

namespace qv {

std::string folded(std::string_view cp437_text) {
    std::string out;
    out.reserve(cp437_text.size());
    for (const char ch : cp437_text) {
        const auto byte = static_cast<std::uint8_t>(ch);
        const auto plain = without_accent(cp437_to_unicode(byte));
        // One byte may give several letters; a byte without a plain form stands for itself.
        const std::string_view letters = plain ? *plain : std::string_view(&ch, 1);
        for (const char l : letters)
            out += (l >= 'A' && l <= 'Z') ? static_cast<char>(l - 'A' + 'a') : l;
    }
    return out;
}

std::vector<std::string> search_words(const std::vector<std::string>& typed) {
    std::vector<std::string> words;
    for (const std::string& t : typed) {
        // Folded in the diary's characters, so both sides compare alike.
        bool replaced = false;
        const std::string f = folded(to_cp437_closest(t, replaced));
        std::size_t start = 0;
        while ((start = f.find_first_not_of(' ', start)) != std::string::npos) {
            const std::size_t end = f.find(' ', start);
            words.push_back(f.substr(start, end - start));
            // After the last word end is npos, and the next search from there stops the loop.
            start = end;
        }
    }
    return words;
}

bool holds_all_words(std::string_view cp437_text, const std::vector<std::string>& words) {
    const std::string text = folded(cp437_text);
    for (const std::string& w : words) {
        // A word also matches inside a longer one, and an empty list matches every text.
        if (text.find(w) == std::string::npos) return false;
    }
    return true;
}

}  // namespace qv

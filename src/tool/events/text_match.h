// The matching of chercher and supprimer --texte: every word found in the
// text, whatever the case and the accents ("noel" finds "Noël").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Words as typed (UTF-8), split at blanks and folded; blanks alone give none.
std::vector<std::string> search_words(const std::vector<std::string>& typed);

// The text (code page 437) holds every one of the folded words.
bool holds_all_words(std::string_view cp437_text, const std::vector<std::string>& words);

// Lower case without accents, in code page 437: "Noël" -> "noel", "Æ" -> "ae".
std::string folded(std::string_view cp437_text);

}  // namespace qv

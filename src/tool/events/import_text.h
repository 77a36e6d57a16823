// Texts coming from other programs, brought to what an event may hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// UTF-8 to code page 437: a character the code page lacks becomes its closest
// ASCII form (the letter without its accent, straight quotes) or "?", control
// characters become blanks, accents given as combining marks are dropped.
// `replaced` tells whether any character was not kept as it was.
std::string to_cp437_closest(std::string_view utf8, bool& replaced);

// The letters of U+00C0..U+017F without their accents ("é" -> "e", "Æ" ->
// "AE"), or nothing for other characters.
std::optional<std::string_view> without_accent(char32_t c);

// Leading and trailing blanks removed, then cut to kTextWidth bytes;
// `cut` tells whether anything was cut.
std::string fit_event_text(std::string_view cp437, bool& cut);

}  // namespace qv

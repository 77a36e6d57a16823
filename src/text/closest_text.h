// Characters that code page 437 lacks, given their closest form: how the
// companion stores texts of other programs and how a typed character that
// the code page lacks reaches a field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The code page 437 form of one character: its own byte when the code page
// has it, else its closest form (the letter without its accent, straight
// quotes, "EUR" for the euro sign) or "?"; a blank for control characters;
// nothing for combining accents and invisible characters.
std::string closest_cp437(char32_t c);

// One character standing for c where its form has no room: the byte itself,
// else the first letter or digit of its form ("E" for the euro sign), else
// the form's first character, else a blank.
std::uint8_t closest_cp437_char(char32_t c);

// UTF-8 to code page 437, character by character as closest_cp437 gives them
// ("?" for a malformed byte). `replaced` tells whether any character was not
// kept as it was.
std::string to_cp437_closest(std::string_view utf8, bool& replaced);

// The letters of U+00C0..U+017F without their accents ("é" -> "e", "Æ" ->
// "AE"), or nothing for other characters.
std::optional<std::string_view> without_accent(char32_t c);

}  // namespace qv

// Texts coming from other programs, brought to what an event may hold.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// UTF-8 to code page 437: a character the code page lacks becomes its closest
// ASCII form (the letter without its accent, straight quotes) or "?", control
// characters become blanks, accents given as combining marks are dropped.
std::string to_cp437_closest(std::string_view utf8);

// Leading and trailing blanks removed, then cut to kTextWidth bytes.
std::string fit_event_text(std::string_view cp437);

}  // namespace qv

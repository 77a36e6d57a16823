// The two line editors through which every value is typed.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"

namespace qv {

// Positions are window-relative. Enter keeps what was typed, Esc gives back
// the value held at entry; Backspace is the only editing key.
void input_text(Console& c, int x, int y, std::string& text, std::uint8_t typing_attr,
                std::uint8_t field_attr, int max_len);
void input_number(Console& c, int x, int y, std::int16_t& value, std::uint8_t typing_attr,
                  std::uint8_t field_attr, int max_len);

}  // namespace qv

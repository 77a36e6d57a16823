// The PC text attributes the screens draw with: foreground + 16 x background,
// plus 128 to blink. Named once here so that one colour has one spelling.
#pragma once

#include <cstdint>

namespace qv::attr {

enum Colour : std::uint8_t {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    light_gray,
    dark_gray,
    light_blue,
    light_green,
    light_cyan,
    light_red,
    light_magenta,
    yellow,
    white,
};

constexpr std::uint8_t on(Colour fg, Colour bg) {
    return static_cast<std::uint8_t>(fg + 16 * bg);
}
constexpr std::uint8_t blinking(std::uint8_t a) {
    return static_cast<std::uint8_t>(a | 0x80);
}

inline constexpr std::uint8_t kPlain = on(yellow, black);      // the bare screen
inline constexpr std::uint8_t kList = on(yellow, blue);        // the list and its frame
inline constexpr std::uint8_t kStatus = on(white, blue);       // the status rows
inline constexpr std::uint8_t kQuestion = on(yellow, red);     // labels and questions
inline constexpr std::uint8_t kWorking = blinking(kQuestion);  // notices while working
inline constexpr std::uint8_t kOverdue = on(black, red);       // critical rows
inline constexpr std::uint8_t kToday = on(black, light_gray);
inline constexpr std::uint8_t kComing = on(black, magenta);

}  // namespace qv::attr

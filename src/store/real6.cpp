#include "store/real6.h"

#include <cmath>

namespace qv {

Real6Bytes encode_real6(double value) {
    Real6Bytes b{};
    if (value == 0.0 || !std::isfinite(value)) return b;
    const bool negative = value < 0;
    int exp2 = 0;
    // |value| = m * 2^exp2 with m in [0.5, 1): the leading 1 is 2m - 1 = 0.f.
    const double m = std::frexp(std::fabs(value), &exp2);
    const int e = exp2 - 1 + 129;
    if (e <= 0) return b;  // too small for the format: zero
    if (e > 255) {         // too large: the largest value
        b = {255, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    } else {
        const auto f = static_cast<std::uint64_t>(std::ldexp(2 * m - 1, 39));
        b[0] = static_cast<std::uint8_t>(e);
        for (int i = 1; i <= 5; ++i) b[i] = static_cast<std::uint8_t>(f >> (8 * (i - 1)));
        b[5] &= 0x7F;
    }
    if (negative) b[5] |= 0x80;
    return b;
}

double decode_real6(const Real6Bytes& b) {
    if (b[0] == 0) return 0.0;
    std::uint64_t f = 0;
    for (int i = 5; i >= 1; --i) f = (f << 8) | b[i];
    f &= (std::uint64_t{1} << 39) - 1;
    const double magnitude = std::ldexp(1.0 + std::ldexp(static_cast<double>(f), -39), b[0] - 129);
    return (b[5] & 0x80) ? -magnitude : magnitude;
}

}  // namespace qv

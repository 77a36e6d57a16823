// The 6-byte real in which day numbers are held on disk: exponent biased by
// 129 in byte 0, a 39-bit fraction with an implied leading 1 in bytes 1..5,
// the sign in bit 7 of byte 5.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

using Real6Bytes = std::array<std::uint8_t, 6>;

Real6Bytes encode_real6(double value);
// Exponent byte 0 reads as zero whatever the other bytes hold.
double decode_real6(const Real6Bytes& bytes);

}  // namespace qv

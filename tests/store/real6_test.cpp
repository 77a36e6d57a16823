/*
 * Checks the six-byte real number format in which day numbers are stored, by comparing encoded
 * bytes with known ones and decoding them again. Values the format cannot hold are covered too.
 */
#include "store/real6.h"

#include <gtest/gtest.h>

#include <limits>

namespace qv {
namespace {

struct Real6Case {
    double value;
    Real6Bytes bytes;
};

TEST(Real6, ExactValuesEncodeAndDecode) {
    // The first byte is the exponent plus 129 and the top bit of the last byte is the sign. For
    // 365.25 the exponent is 0x89 - 129 = 8, and 256 times the fraction 1.4267578125 gives the
    // value.
    const Real6Case cases[] = {
        {1.0, {0x81, 0, 0, 0, 0, 0}},
        {2.0, {0x82, 0, 0, 0, 0, 0}},
        {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
        {107995, {0x91, 0, 0, 0x80, 0xED, 0x52}},
        {1.0e8, {0x9B, 0, 0, 0x20, 0xBC, 0x3E}},
        {365.25, {0x89, 0, 0, 0, 0xA0, 0x36}},
        {0.0, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode_real6(c.value), c.bytes) << c.value;
        EXPECT_EQ(decode_real6(c.bytes), c.value) << c.value;
    }
}

TEST(Real6, InexactValueIsTruncated) {
    const Real6Bytes bytes = {0x85, 0xCC, 0xCC, 0xCC, 0xCC, 0x74};
    // The bits cut off would round the lowest 0xCC up to 0xCD.
    EXPECT_EQ(encode_real6(30.6), bytes);
    // The nearest value below 30.6: five times it falls short of 153.
    EXPECT_LT(decode_real6(bytes), 30.6);
    EXPECT_LT(decode_real6(bytes) * 5, 153.0);
}

TEST(Real6, ExponentZeroReadsAsZero) {
    // A zero exponent byte decides alone, whatever the fraction and the sign hold.
    for (const Real6Bytes& b : {Real6Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                Real6Bytes{0, 0, 0, 0, 0, 0x80}, Real6Bytes{0, 1, 2, 3, 4, 5}}) {
        EXPECT_EQ(decode_real6(b), 0.0);
    }
}

TEST(Real6, EveryDayNumberRoundTrips) {
    for (int n = -200000; n <= 200000; ++n) {
        ASSERT_EQ(decode_real6(encode_real6(n)), n);
    }
}

TEST(Real6, ValuesOutsideTheFormatDoNotBreakIt) {
    // Too large a value becomes the largest positive one; too small a value and NaN become zero.
    EXPECT_EQ(decode_real6(encode_real6(1e300)), decode_real6({255, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_EQ(decode_real6(encode_real6(1e-300)), 0.0);
    EXPECT_EQ(decode_real6(encode_real6(std::numeric_limits<double>::quiet_NaN())), 0.0);
}

}  // namespace
}  // namespace qv

/*
 * Checks that numbers are written with the fewest digits that still read back as the same value,
 * first against fixed texts for float and double, then by parsing the output for a wide sweep of
 * floats. The tables pin the layout, such as where exponents begin and how zero and infinity look,
 * while the sweep pins exactness.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/ShortestDecimal.h"

using engine::ShortestDecimal;

namespace {

TEST(ShortestDecimal, FloatsPrintTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Plain digits are used for 0.000001 and exponents for 1.5e-7 and 1e21. The float nearest
    // 123456789 is 123456792, yet "123456790" is expected since those eight significant digits
    // already lead back to it. Negative zero loses its sign.
    for (const Case& c : {Case{106.4f, "106.4"}, Case{229.35f, "229.35"}, Case{0.1f, "0.1"}, Case{300.0f, "300"},
                          Case{12.5f, "12.5"}, Case{-7.25f, "-7.25"}, Case{0.0f, "0"}, Case{-0.0f, "0"},
                          Case{100.0f, "100"}, Case{16777216.0f, "16777216"}, Case{123456789.0f, "123456790"},
                          Case{1e-6f, "0.000001"}, Case{1.5e-7f, "1.5e-7"}, Case{1e21f, "1e+21"},
                          Case{std::numeric_limits<float>::max(), "3.4028235e+38"},
                          Case{std::numeric_limits<float>::min(), "1.1754944e-38"},
                          Case{std::numeric_limits<float>::denorm_min(), "1e-45"}, Case{inf, "inf"}, Case{-inf, "-inf"},
                          Case{std::nanf(""), "nan"}})
        EXPECT_EQ(ShortestDecimal(c.value), c.text) << c.text;
}

TEST(ShortestDecimal, DoublesPrintTheShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    // The last case widens a float first: as a double, 106.4f is no longer the value nearest
    // 106.4, so more digits are needed.
    for (const Case& c : {Case{0.1, "0.1"}, Case{1.0 / 3.0, "0.3333333333333333"}, Case{106.4, "106.4"},
                          Case{9007199254740992.0, "9007199254740992"}, Case{5e-324, "5e-324"},
                          Case{static_cast<double>(106.4f), "106.4000015258789"}})
        EXPECT_EQ(ShortestDecimal(c.value), c.text) << c.text;
}

// Every score a level can show is a sum of piece values with fractions; spread-out bit patterns
// cover the rest of the float range, subnormals included.
TEST(ShortestDecimal, EveryFloatReadsBackExactly) {
    int checked = 0;
    for (int hundredths = 0; hundredths <= 200000; hundredths += 7) {
        const float value = static_cast<float>(hundredths) * 0.01f;
        ASSERT_EQ(std::strtof(ShortestDecimal(value).c_str(), nullptr), value) << hundredths;
        ++checked;
    }
    // Walks positive bit patterns from the smallest subnormal up to, but not including,
    // 0x7f800000, which is infinity. The negated value covers the other sign.
    for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x000f4243u) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        ASSERT_EQ(std::strtof(ShortestDecimal(value).c_str(), nullptr), value) << bits;
        ASSERT_EQ(std::strtof(ShortestDecimal(-value).c_str(), nullptr), -value) << bits;
        ++checked;
    }
    // Guards against a loop that silently shrinks: the first makes 28572 checks and the second
    // 2140, together 30712.
    EXPECT_GT(checked, 30000);
}

}  // namespace

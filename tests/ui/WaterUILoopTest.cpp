#include "ui/WaterUILoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

// The scroll's fraction of a run is fmod's to the bit: signed zeros at whole offsets, the edges of
// the range where floats stop having fractions, the values that are not numbers, and the offsets a
// long session scrolls through.
TEST(WaterUILoopTest, TheOffsetsFractionIsFmodsToTheBit) {
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           -3.0f,
                           0.25f,
                           -0.25f,
                           2.75f,
                           -1234.5f,
                           1.0e-30f,
                           -1.0e-45f,
                           8388607.5f,
                           -8388607.5f,
                           8388608.0f,
                           -8388609.0f,
                           2147483648.0f,
                           -3.0e9f,
                           3.0e38f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (const float offset : cases) {
        SCOPED_TRACE(offset);
        const float expected = std::fmod(offset, 1.0f);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(WaterUILoop::OffsetFraction(offset)));
        } else {
            EXPECT_EQ(Bits(WaterUILoop::OffsetFraction(offset)), Bits(expected));
        }
    }
    // Time times the scroll speed, frame after frame, over an hour of play.
    for (int frame = 0; frame < 60 * 3600; frame += 7) {
        const float offset = static_cast<float>(frame / 60.0) * -0.5f;
        ASSERT_EQ(Bits(WaterUILoop::OffsetFraction(offset)), Bits(std::fmod(offset, 1.0f)))
            << offset;
    }
}

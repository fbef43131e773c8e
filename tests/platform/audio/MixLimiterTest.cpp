#include "platform/audio/MixLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

// Twenty-four effects at full scale stacked on the music sum far past full scale, as a coin
// shower with purchases does; what leaves the limiter stays inside its ceiling.
TEST(MixLimiterTest, AStackOfLoudSoundsNeverPassesTheCeilingAndQuietOnesPassUnchanged) {
    constexpr int Rate = 44100;
    MixLimiter limiter(Rate);
    std::vector<float> loud(2 * 4410);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        loud[i] = 24.0f * std::sin(static_cast<float>(i / 2) * 0.05f);
    }
    limiter.Process(loud.data(), 4410, 2);
    EXPECT_LE(Peak(loud), 0.891f + 1e-6f);
    EXPECT_GT(Peak(loud), 0.85f) << "limited, not silenced";

    // Once the burst is over the gain comes back: a quiet passage a second later is only scaled
    // by the headroom.
    std::vector<float> quiet(2 * Rate, 0.0f);
    limiter.Process(quiet.data(), Rate, 2);
    std::vector<float> soft(2 * 100, 0.5f);
    limiter.Process(soft.data(), 100, 2);
    EXPECT_FLOAT_EQ(soft.back(), 0.5f * 0.7f);
}

TEST(MixLimiterTest, ASuddenPeakIsHeldOnItsVeryFirstSample) {
    MixLimiter limiter(44100, 1.0f, 0.9f);
    std::vector<float> samples{0.1f, -0.1f, 5.0f, -7.0f, 0.1f, 0.1f};
    limiter.Process(samples.data(), 3, 2);
    EXPECT_FLOAT_EQ(samples[0], 0.1f);
    EXPECT_LE(std::fabs(samples[2]), 0.9f);
    EXPECT_LE(std::fabs(samples[3]), 0.9f + 1e-6f);
    EXPECT_LT(std::fabs(samples[4]), 0.1f) << "the gain recovers slowly, not at once";
}

}  // namespace

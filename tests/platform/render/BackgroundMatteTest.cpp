/*
 * Checks that a pixel rendered once over black and once over white can be turned back into
 * straight-alpha RGBA. A table of single-pixel cases is fed to Combine and compared by channel,
 * then a mismatched pair of buffers must be rejected. The tests share no state.
 */
#include "platform/render/BackgroundMatte.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

TEST(BackgroundMatteTest, CoverageComesFromTheDifferenceAndColourFromTheBlackRender) {
    struct Case {
        const char* name;
        std::vector<int> overBlack, overWhite, expected;  // RGB, RGB, RGBA
    };
    // Expected alpha is 255 minus the white-black difference, and colour is the black render
    // divided by that coverage. For the red edge, 255 - 128 = 127 gives alpha 128, and red 128 *
    // 255 / 128 = 255.
    const std::vector<Case> cases = {
        {"solid", {40, 120, 250}, {40, 120, 250}, {40, 120, 250, 255}},
        {"empty background", {0, 0, 0}, {255, 255, 255}, {0, 0, 0, 0}},
        {"half-covered edge of a red shape", {128, 0, 0}, {255, 127, 127}, {255, 0, 0, 128}},
        {"a quarter of a white shape", {64, 64, 64}, {255, 255, 255}, {255, 255, 255, 64}},
        // Rounding can make the white render a touch darker than the black one.
        {"noise past full coverage", {10, 10, 10}, {9, 9, 9}, {10, 10, 10, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> black = {static_cast<std::uint8_t>(c.overBlack[0]),
                                                 static_cast<std::uint8_t>(c.overBlack[1]),
                                                 static_cast<std::uint8_t>(c.overBlack[2]), 255};
        const std::vector<std::uint8_t> white = {static_cast<std::uint8_t>(c.overWhite[0]),
                                                 static_cast<std::uint8_t>(c.overWhite[1]),
                                                 static_cast<std::uint8_t>(c.overWhite[2]), 255};
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(BackgroundMatte::Combine(black, white, out));
        // Stops here on a wrong size, since the loop below indexes four bytes.
        ASSERT_EQ(out.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // One level of slack absorbs integer rounding.
            EXPECT_LE(std::abs(static_cast<int>(out[i]) - c.expected[i]), 1) << "channel " << i;
        }
    }
}

TEST(BackgroundMatteTest, RendersOfDifferentSizesAreRefused) {
    std::vector<std::uint8_t> out;
    // Two RGBA pixels against one; only the return value is checked, not what out holds.
    EXPECT_FALSE(
        BackgroundMatte::Combine(std::vector<std::uint8_t>(8), std::vector<std::uint8_t>(4), out));
}

}  // namespace

// The built game drawn offscreen at a tall phone's size and at a wide window's: the picture is the
// window's size, filled to every edge (no bars), with the gear button in the top left corner and
// the upgrade cards along the bottom edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "e2e/OffscreenGame.h"
#include "e2e/ScreenshotPicture.h"

namespace {

bool IsBar(glm::vec3 c) {
    return glm::length(c - glm::vec3(0.05f, 0.07f, 0.12f)) < 0.06f;
}
// The gear button's navy disc over the scene.
bool IsNavy(glm::vec3 c) {
    return c.b > 0.2f && c.b < 0.5f && c.r < 0.2f && c.g < 0.3f;
}
// The upgrade cards' cream.
bool IsCream(glm::vec3 c) {
    return c.r > 0.9f && c.g > 0.88f && c.b > 0.78f;
}

class ScreenShapeScreenshotTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    const OffscreenGame game{"plinkwell-shape"};
};

}  // namespace

TEST_P(ScreenShapeScreenshotTest, FillsTheWindowWithTheButtonsAtItsEdges) {
    const auto [width, height] = GetParam();
    ASSERT_EQ(game.Shoot("shot.png", 30,
                         {"--window-size", std::to_string(width) + "x" + std::to_string(height)}),
              0);
    ScreenshotPicture picture;
    ASSERT_TRUE(picture.Load(game / "shot.png"));
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);

    // No bars: every edge of the picture is drawn on.
    int bars = 0;
    for (int x = 0; x < width; x += 8) {
        bars += IsBar(picture.At(x, 0)) + IsBar(picture.At(x, height - 1));
    }
    for (int y = 0; y < height; y += 8) {
        bars += IsBar(picture.At(0, y)) + IsBar(picture.At(width - 1, y));
    }
    EXPECT_EQ(bars, 0);

    // The gear: the reference canvas fits the window on its limiting side, and the gear's disc
    // (120 units, its icon 86) sits 90, 105 units in from the top left corner.
    const float scale = std::min(width / 1080.0f, height / 1920.0f);
    int navy = 0;
    for (int k = 0; k < 8; ++k) {
        const float angle = 0.785f * static_cast<float>(k);
        const int x = static_cast<int>((90.0f + 52.0f * std::cos(angle)) * scale);
        const int y = static_cast<int>(height - (105.0f + 52.0f * std::sin(angle)) * scale);
        navy += IsNavy(picture.At(x, y)) ? 1 : 0;
    }
    EXPECT_GE(navy, 6) << "the gear's disc is not in the top left corner";

    // The upgrade cards (40 to 440 units above the bottom edge): cream just below their tops.
    int cream = 0;
    for (int x = width / 2 - static_cast<int>(500.0f * scale); x < width / 2 + 500.0f * scale;
         x += 4) {
        cream += IsCream(picture.At(x, static_cast<int>(425.0f * scale))) ? 1 : 0;
    }
    EXPECT_GT(cream, static_cast<int>(500.0f * scale / 4.0f))
        << "the upgrade cards are not along the bottom edge";
}

INSTANTIATE_TEST_SUITE_P(TallAndWide, ScreenShapeScreenshotTest,
                         ::testing::Values(std::pair{1080, 2340}, std::pair{2340, 1080}));

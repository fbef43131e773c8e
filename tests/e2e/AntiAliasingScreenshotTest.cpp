// Without edge smoothing the game draws the scene straight into the window, with no post pass:
// the picture is the smoothed one but for the edges the smoothing softens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "e2e/OffscreenGame.h"
#include "e2e/ScreenshotPicture.h"

namespace {

ScreenshotPicture Shoot(const std::string& mode) {
    const OffscreenGame game("plinkwell-aa");
    EXPECT_EQ(game.Shoot("shot.png", 240, {"--anti-aliasing", mode}), 0) << mode;
    ScreenshotPicture shot;
    EXPECT_TRUE(shot.Load(game / "shot.png")) << mode;
    return shot;
}

}  // namespace

TEST(AntiAliasingScreenshotTest, WithoutSmoothingOnlyEdgesDifferFromTheSmoothedPicture) {
    const ScreenshotPicture smooth = Shoot("smooth");
    const ScreenshotPicture off = Shoot("off");
    ASSERT_EQ(smooth.width, 540);
    ASSERT_EQ(off.width, smooth.width);
    ASSERT_EQ(off.height, smooth.height);
    long differing = 0;
    for (std::size_t i = 0; i < off.rgba.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            most = std::max(most, std::abs(off.rgba[i + c] - smooth.rgba[i + c]));
        }
        differing += most > 12 ? 1 : 0;
    }
    const long pixels = static_cast<long>(off.width) * off.height;
    EXPECT_LT(differing, pixels / 20) << "more than edges differ";
    // And the smoothing did soften some edges: the two are not the same picture.
    EXPECT_GT(differing, pixels / 1000);
}

// Runs the built game offscreen, saves a screenshot and checks the picture where the water, the
// droplets and the money counter must be. Positions come from the same launch run headless here
// with the same camera and canvas, so tuning the stage or the layout does not break the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessBackends.h"
#include "content/DropletTemplates.h"
#include "e2e/OffscreenGame.h"
#include "e2e/ScreenshotPicture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    const OffscreenGame game{"plinkwell-shot"};
};

bool IsBluish(glm::vec3 c) {
    return c.b > 0.6f && c.b > c.r + 0.2f && c.b >= c.g;
}

}  // namespace

TEST_F(ScreenshotTest, TheFirstStageShowsItsPoolItsDropletsAndTheMoney) {
    ASSERT_EQ(game.Shoot("stage.png", 240), 0)
        << "the game could not render offscreen (is EGL with Mesa available?)";
    ScreenshotPicture shot;
    ASSERT_TRUE(shot.Load(game / "stage.png"));
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    // The same launch, headless, tells where things are on screen after the same 240 frames.
    Screen::width = 540;
    Screen::height = 960;
    CommandLine options;
    options.isHeadless = true;
    options.dataDir = game / "same";
    options.seed = 1;
    Random::Seed(1);
    GameSession session(options, HeadlessBackends::Make(options));
    for (int i = 0; i < 240; ++i) {
        session.Frame(GameSession::HeadlessStep);
    }
    Camera* camera = Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    Scene& scene = session.GetEngine().GetScene();

    // Water: the middle of the pool's surface is blue.
    GameObject* water = scene.Find("WaterPlane");
    ASSERT_NE(water, nullptr);
    const glm::vec3 poolPoint = camera->WorldToScreenPoint(water->transform.GetPosition());
    int bluish = 0, samples = 0;
    for (int dy = -12; dy <= 12; dy += 4) {
        for (int dx = -40; dx <= 40; dx += 4) {
            const int x = static_cast<int>(poolPoint.x) + dx;
            const int y = static_cast<int>(poolPoint.y) + dy;
            if (shot.Inside(x, y)) {
                ++samples;
                bluish += IsBluish(shot.At(x, y)) ? 1 : 0;
            }
        }
    }
    ASSERT_GT(samples, 0);
    EXPECT_GT(bluish, samples * 7 / 10)
        << "the pool is not blue at " << poolPoint.x << "," << poolPoint.y;

    // Droplets: droplet blue around where each one out on the stage is.
    const std::vector<GameObject*> droplets =
        session.GetEngine().GetPool().GetSpawned(DropletTemplates::OrdinaryDroplet);
    ASSERT_FALSE(droplets.empty());
    int seen = 0;
    for (GameObject* droplet : droplets) {
        const glm::vec3 p = camera->WorldToScreenPoint(droplet->transform.GetPosition() +
                                                       glm::vec3(0.0f, 0.3f, 0.0f));
        int blue = 0;
        for (int dy = -8; dy <= 8; dy += 2) {
            for (int dx = -8; dx <= 8; dx += 2) {
                const int x = static_cast<int>(p.x) + dx;
                const int y = static_cast<int>(p.y) + dy;
                blue += shot.Inside(x, y) && IsBluish(shot.At(x, y)) ? 1 : 0;
            }
        }
        seen += blue > 8 ? 1 : 0;
    }
    EXPECT_GT(seen * 2, static_cast<int>(droplets.size()))
        << seen << " of " << droplets.size() << " droplets seen";

    // The money: bright letter pixels inside the counter's rectangle.
    GameObject* money = scene.Find("moneyTMP");
    ASSERT_NE(money, nullptr);
    const Rect rect = money->GetComponent<RectTransform>()->GetScreenRect();
    int bright = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
            const glm::vec3 c = shot.Inside(x, y) ? shot.At(x, y) : glm::vec3(0.0f);
            bright += (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 100) << "no money counter";
    session.Quit();
}

TEST_F(ScreenshotTest, ThePlaySceneRendersOffscreenToo) {
    ASSERT_EQ(game.Shoot("play.png", 30), 0);
    ScreenshotPicture shot;
    ASSERT_TRUE(shot.Load(game / "play.png"));
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    // Not a blank frame: the picture has more than one colour.
    const glm::vec3 first = shot.At(0, 0);
    bool varies = false;
    for (int y = 0; y < shot.height && !varies; y += 16) {
        for (int x = 0; x < shot.width && !varies; x += 16) {
            varies = glm::length(shot.At(x, y) - first) > 0.05f;
        }
    }
    EXPECT_TRUE(varies);
}

// The anti-aliasing settings change edges only: the sky behind the scene, the scene and the
// interface are the same picture in each. Each shot starts from a fresh save, so the frames match.
TEST_F(ScreenshotTest, EveryAntiAliasingSettingDrawsTheSamePicture) {
    const char* modes[] = {"multisample", "smooth", "off"};
    ScreenshotPicture shots[3];
    for (int i = 0; i < 3; ++i) {
        std::filesystem::remove_all(game.DataDir());
        std::filesystem::create_directories(game.DataDir());
        const std::string file = std::string(modes[i]) + ".png";
        ASSERT_EQ(game.Shoot(file, 30, {"--anti-aliasing", modes[i]}), 0) << modes[i];
        ASSERT_TRUE(shots[i].Load(game / file));
        ASSERT_EQ(shots[i].rgba.size(), shots[0].rgba.size());
    }
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(modes[i]);
        double total = 0.0;
        std::size_t far = 0;
        const std::size_t pixels = shots[0].rgba.size() / 4;
        for (std::size_t p = 0; p < pixels; ++p) {
            int worst = 0;
            for (int k = 0; k < 3; ++k) {
                const int d = std::abs(shots[i].rgba[p * 4 + k] - shots[0].rgba[p * 4 + k]);
                total += d;
                worst = std::max(worst, d);
            }
            far += worst > 48 ? 1 : 0;
        }
        // Edges move by a fraction of a pixel; anything more is another picture.
        EXPECT_LT(total / static_cast<double>(pixels * 3), 3.0);
        EXPECT_LT(static_cast<double>(far) / static_cast<double>(pixels), 0.03);
    }
    // The top row is sky (or interface) in every shot: the same colour to a step of rounding.
    for (int x = 0; x < shots[0].width; x += 7) {
        const glm::vec3 a = shots[0].At(x, shots[0].height - 1);
        for (int i = 1; i < 3; ++i) {
            EXPECT_LT(glm::length(shots[i].At(x, shots[0].height - 1) - a), 0.02f) << x;
        }
    }
}

TEST_F(ScreenshotTest, AnUnwritableScreenshotPathFailsWithAnError) {
    EXPECT_NE(game.Run({"--screenshot", game / "missing/dir/x.png", "--frames", "1", "--data-dir",
                        game.DataDir()}),
              0);
}

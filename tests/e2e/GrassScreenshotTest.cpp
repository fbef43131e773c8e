// Renders the grass test patch offscreen twice, with and without its actor, and checks the
// pictures: blades are drawn over the soil, they part around the actor, and away from it the two
// pictures are the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/GrassTestScene.h"
#include "e2e/OffscreenGame.h"
#include "e2e/ScreenshotPicture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace {

bool IsGrassGreen(glm::vec3 c) {
    return c.g > c.r + 0.08f && c.g > c.b + 0.08f;
}

class GrassScreenshotTest : public ::testing::Test {
protected:
    bool Shoot(const std::string& scene, ScreenshotPicture& out) {
        const std::string file = scene + ".png";
        return game.Shoot(file, 5, {}, {"PLINKWELL_SCENE=" + scene}) == 0 &&
               out.Load(game / file) && out.width == 540 && out.height == 960;
    }
    const OffscreenGame game{"plinkwell-grass"};
};

// Share of pixels in a square around a screen point that are green, and that differ between the
// two pictures.
struct Patch {
    float green = 0.0f;
    float changed = 0.0f;
};

Patch Look(const ScreenshotPicture& bare, const ScreenshotPicture& bent, glm::vec3 centre,
           int half) {
    int samples = 0, green = 0, changed = 0;
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y) {
        for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half;
             ++x) {
            if (x < 0 || y < 0 || x >= bare.width || y >= bare.height) {
                continue;
            }
            ++samples;
            green += IsGrassGreen(bare.At(x, y)) ? 1 : 0;
            const glm::vec3 d = glm::abs(bare.At(x, y) - bent.At(x, y));
            changed += std::max({d.r, d.g, d.b}) > 0.06f ? 1 : 0;
        }
    }
    if (samples == 0) {
        return {};
    }
    return {static_cast<float>(green) / samples, static_cast<float>(changed) / samples};
}

}  // namespace

TEST_F(GrassScreenshotTest, BladesAreDrawnAndPartAroundTheActorOnly) {
    ScreenshotPicture bare, bent;
    ASSERT_TRUE(Shoot("grass-bare", bare))
        << "the game could not render offscreen (is EGL with Mesa available?)";
    ASSERT_TRUE(Shoot("grass", bent));

    // Where things are on screen, from the same scene built headless.
    Screen::width = 540;
    Screen::height = 960;
    Time::Reset();
    auto engine = std::make_unique<Engine>();
    engine->LoadScene([](Scene& scene) { GrassTestScene::Build(scene, true); });
    engine->Step(1.0f / 60.0f);
    const Camera* camera = Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    auto onScreen = [&](glm::vec3 world) { return camera->WorldToScreenPoint(world); };
    const glm::vec3 actor = GrassTestScene::ActorCentre;
    const float r = GrassTestScene::ActorRadius;
    const float h = GrassTestScene::BladeHeight;

    // The patch is grass, the soil beyond it is not.
    const Patch field = Look(bare, bent, onScreen({-0.5f, h * 0.5f, -0.8f}), 12);
    EXPECT_GT(field.green, 0.7f) << "no grass drawn on the patch";
    const Patch soil = Look(bare, bent, onScreen({0.0f, 0.0f, -2.0f}), 12);
    EXPECT_LT(soil.green, 0.05f) << "grass where there is only soil";

    // Around the actor the blades lie differently; the ring just outside its reach still moves
    // (blades rooted inside lean out over it); far away nothing changes.
    const Patch under = Look(bare, bent, onScreen({actor.x, h * 0.5f, actor.z}), 14);
    EXPECT_GT(under.changed, 0.4f) << "the blades under the actor did not bend";
    const Patch edge = Look(bare, bent, onScreen({actor.x + r * 0.9f, h * 0.5f, actor.z}), 8);
    EXPECT_GT(edge.changed, 0.15f) << "no lean near the edge of the actor's reach";
    for (const glm::vec3 far :
         {glm::vec3(-0.6f, h * 0.5f, -0.9f), glm::vec3(0.6f, h * 0.5f, -0.9f)}) {
        EXPECT_LT(Look(bare, bent, onScreen(far), 10).changed, 0.01f)
            << "blades far from the actor moved at " << far.x << "," << far.z;
    }
}

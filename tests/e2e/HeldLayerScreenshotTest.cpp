// Draws the first stage in play offscreen with two renderers side by side, one keeping its still
// meshes in a held layer and one drawing them anew every frame, and checks that every frame is
// the same to the bit: while the game plays, and on the very frame a held mesh, the camera, the
// sun or the scene's light changes (the kept picture must not show).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGlWindow.h"
#include "app/Options.h"
#include "content/GameScene.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/save/SaveStore.h"
#include "props/MoveCamera.h"

namespace {

constexpr int Width = 540;
constexpr int Height = 960;
// Frames of play after a change for everything still to be held again.
constexpr int SettleFrames = 45;

class HeldLayerScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.IsReady()) {
            GTEST_SKIP() << gl.Error();
        }
        std::string error;
        ASSERT_TRUE(OffscreenGlWindow::InitializeRenderer(held, error)) << error;
        ASSERT_TRUE(OffscreenGlWindow::InitializeRenderer(whole, error)) << error;
        whole.SetHeldLayerEnabled(false);
        // Edge smoothing: the scene goes through its own target, where the layer is used.
        held.SetAntiAliasing(Renderer::AntiAliasing::EdgeSmoothing);
        whole.SetAntiAliasing(Renderer::AntiAliasing::EdgeSmoothing);

        Screen::width = Width;
        Screen::height = Height;
        Random::Seed(1);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        SaveStore::SetCurrent(&store);
        store.SaveBool("hasCompletedTutorial", true);
        Time::Reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        engine->SetPresenting(true);
        GameScene::RegisterTemplates(engine->GetPool());
        engine->LoadScene(
            [](Scene& scene) { GameScene::Build(scene, GameScene::DefaultConfig()); });
        engine->SendFocus(true);
        engine->Step(1.0f / 60.0f);
        // The camera sits at its stop; moved by a test, it is not to glide back.
        MoveCamera* mover = Camera::GetMain()->GetGameObject().GetComponent<MoveCamera>();
        ASSERT_NE(mover, nullptr);
        mover->SetEnabled(false);
    }
    void TearDown() override {
        engine.reset();
        SaveStore::SetCurrent(nullptr);
        WallClock::Reset();
    }

    std::vector<std::uint8_t> Draw(Renderer& renderer) {
        DrawGameFrame(renderer, engine->GetScene(), Width, Height);
        std::vector<std::uint8_t> picture;
        EXPECT_TRUE(renderer.ReadPixels(0, 0, Width, Height, picture));
        return picture;
    }

    // Draws the frame both ways; true when the pictures are equal (a failure names the pixels
    // that differ). The held picture is left in `last`.
    bool DrawBothAndCompare(const std::string& what) {
        const std::vector<std::uint8_t> expected = Draw(whole);
        last = Draw(held);
        if (last.size() != expected.size()) {
            ADD_FAILURE() << what << ": pictures of different sizes";
            return false;
        }
        long differing = 0;
        long first = -1;
        for (std::size_t i = 0; i < last.size(); i += 4) {
            for (std::size_t c = 0; c < 4; ++c) {
                if (last[i + c] != expected[i + c]) {
                    first = first < 0 ? static_cast<long>(i / 4) : first;
                    ++differing;
                    break;
                }
            }
        }
        if (differing != 0) {
            ADD_FAILURE() << what << ": " << differing << " pixels differ, the first at x "
                          << first % Width << ", y " << first / Width << " from the top";
        }
        return differing == 0;
    }

    // Plays and draws frames, comparing each.
    void Play(int frames, const std::string& what) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(1.0f / 60.0f);
            if (!DrawBothAndCompare(what + ", frame " + std::to_string(i))) {
                return;
            }
        }
    }

    // Of the visible renderers of that name, the one nearest to where the camera looks at the
    // ground.
    MeshRenderer* FindRenderer(const std::string& name) {
        const Transform& eye = Camera::GetMain()->GetTransform();
        const glm::vec3 seen =
            eye.GetPosition() - eye.Forward() * (eye.GetPosition().y / eye.Forward().y);
        MeshRenderer* nearest = nullptr;
        float best = 1e30f;
        for (MeshRenderer* r : MeshRenderer::GetActive()) {
            if (r->GetGameObject().name != name || !r->isVisible || !r->mesh) {
                continue;
            }
            const glm::vec3 centre =
                r->GetTransform().TransformPoint((r->mesh->boundsMin + r->mesh->boundsMax) * 0.5f);
            if (glm::distance(centre, seen) < best) {
                best = glm::distance(centre, seen);
                nearest = r;
            }
        }
        return nearest;
    }

    struct Change {
        const char* name;
        std::function<void()> apply;
        bool isAHeldMesh;  // it takes a held mesh out of the layer
    };
    // For each change in turn: plays until the layer holds, draws the same game frame again with
    // only the change, and checks that frame against the one drawn anew.
    void CheckChanges(const std::vector<Change>& changes) {
        for (const Change& c : changes) {
            Play(SettleFrames, std::string("before ") + c.name);
            const std::size_t heldBefore = held.HeldMeshCount();
            ASSERT_GT(heldBefore, 20u) << c.name;
            ASSERT_TRUE(DrawBothAndCompare(std::string("again before ") + c.name));
            const std::vector<std::uint8_t> before = last;
            c.apply();
            EXPECT_TRUE(DrawBothAndCompare(c.name));
            EXPECT_NE(last, before) << c.name << " does not show";
            if (c.isAHeldMesh) {
                EXPECT_LT(held.HeldMeshCount(), heldBefore) << c.name;
            }
        }
    }

    OffscreenGlWindow gl{Width, Height};
    Renderer held, whole;
    SaveStore store{""};
    std::unique_ptr<Engine> engine;
    std::vector<std::uint8_t> last;
};

TEST_F(HeldLayerScreenshotTest, FramesOfPlayMatchTheFramesDrawnWhole) {
    Play(150, "play");
    // The layer was in use, not drawn again every frame.
    EXPECT_GT(held.HeldMeshCount(), 20u);
    const long rebuilds = held.HeldLayerRebuilds();
    Play(30, "held play");
    EXPECT_LT(held.HeldLayerRebuilds() - rebuilds, 10);
    EXPECT_GT(held.HeldMeshCount(), 20u);
}

TEST_F(HeldLayerScreenshotTest, TheFrameAfterAHeldMeshChangesShowsItAndNotTheKeptPicture) {
    // The ground is in tiles under one object.
    GameObject* ground = engine->GetScene().Find("Ground");
    MeshRenderer* tile = FindRenderer("GroundTile");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(tile, nullptr);
    CheckChanges({
        {"the ground moved",
         [&] { ground->transform.localPosition += glm::vec3(0.4f, 0.0f, 0.0f); }, true},
        {"a ground tile recoloured", [&] { tile->materials[0].color.r *= 0.5f; }, true},
        {"a ground tile hidden", [&] { tile->isVisible = false; }, true},
    });
}

// The shadows of held meshes are kept in the layer with them.
TEST_F(HeldLayerScreenshotTest, TheFrameAfterAHeldMeshsShadowChangesShowsItAndNotTheKeptPicture) {
    MeshRenderer* tree = nullptr;
    for (MeshRenderer* r : MeshRenderer::GetActive()) {
        if (tree == nullptr && r->castsShadow && r->isVisible &&
            r->GetGameObject().name.find("Tree") != std::string::npos) {
            tree = r;
        }
    }
    ASSERT_NE(tree, nullptr);
    CheckChanges({
        {"a tree's shadow grew", [&] { tree->shadowScale *= 1.5f; }, false},
        {"a tree cast no shadow", [&] { tree->castsShadow = false; }, false},
        {"the shadows darkened", [] { RenderSettings::shadowStrength *= 2.0f; }, false},
    });
}

TEST_F(HeldLayerScreenshotTest, TheFrameAfterTheViewOrTheLightChangesShowsItAndNotTheKeptPicture) {
    Light* sun = nullptr;
    for (Light* light : Light::GetActive()) {
        sun = sun == nullptr && light->type == Light::Type::Directional ? light : sun;
    }
    ASSERT_NE(sun, nullptr);
    CheckChanges({
        {"the camera moved",
         [] { Camera::GetMain()->GetTransform().localPosition += glm::vec3(0.0f, 0.3f, 0.0f); },
         false},
        {"the camera zoomed", [] { Camera::GetMain()->fieldOfView += 4.0f; }, false},
        {"the sun turned",
         [&] {
             Transform& t = sun->GetTransform();
             t.localRotation = glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f)) * t.localRotation;
         },
         false},
        {"the sun dimmed", [&] { sun->intensity *= 0.5f; }, false},
        {"the ambient light", [] { RenderSettings::ambientSkyColor *= 0.5f; }, false},
        {"the fog",
         [] {
             RenderSettings::fogColor = {1.0f, 0.0f, 0.0f};
         },
         false},
        {"the blur", [] { Camera::GetMain()->blurAmount = 0.5f; }, false},
    });
}

TEST_F(HeldLayerScreenshotTest, APanelOpeningOverTheSceneMatchesFrameByFrame) {
    Play(SettleFrames, "before the panel");
    ASSERT_GT(held.HeldMeshCount(), 20u);
    // The options panel slides in and the scene blurs behind it: where the panel hides the view
    // (what is left out or cut) and the blur's reach change from frame to frame.
    GameObject* options = engine->GetScene().Find("Options");
    ASSERT_NE(options, nullptr);
    options->GetComponent<Options>()->EnableOptions();
    Play(2 * SettleFrames, "the panel opening");
    EXPECT_GT(held.HeldMeshCount(), 0u);
}

TEST_F(HeldLayerScreenshotTest, AMovingCameraIsDrawnWholeAndMatches) {
    Play(90, "still");
    ASSERT_GT(held.HeldMeshCount(), 20u);
    Transform& camera = Camera::GetMain()->GetTransform();
    for (int i = 0; i < 60; ++i) {
        camera.localPosition += glm::vec3(0.02f, 0.0f, 0.0f);
        engine->Step(1.0f / 60.0f);
        ASSERT_TRUE(DrawBothAndCompare("moving camera, frame " + std::to_string(i)));
    }
    // It stopped holding while the view kept changing.
    EXPECT_EQ(held.HeldMeshCount(), 0u);
    Play(60, "stopped");
    EXPECT_GT(held.HeldMeshCount(), 20u);
}

}  // namespace

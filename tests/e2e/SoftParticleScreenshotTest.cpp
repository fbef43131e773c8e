// Soft particles drawn offscreen, one still disc at a time in an empty scene: a disc is as wide
// on screen as its size says, and one whose centre lies just out of view still shows the part of
// it inside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "OffscreenRendererTest.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace {

constexpr int Width = 270;
constexpr int Height = 480;
constexpr float Depth = 10.0f;  // of the disc in front of the camera
constexpr float Size = 1.2f;    // the particle's diameter in the world

class SoftParticleScreenshotTest : public OffscreenRendererTest<Width, Height> {
protected:
    void SetUp() override {
        OffscreenRendererTest::SetUp();
        if (!IsReadyToDraw()) {
            return;
        }
        engine->SetPresenting(true);
        engine->LoadScene(
            [](Scene& scene) { scene.CreateObject("Camera").AddComponent<Camera>(); });
        engine->Step(1.0f / 60.0f);
    }

    // The disc's radius in pixels, as the camera shows it at Depth.
    static float PixelRadius() {
        const float fov = Camera::GetMain()->fieldOfView;
        return Size * 0.5f / Depth * static_cast<float>(Height) * 0.5f /
               std::tan(fov * 3.14159265f / 360.0f);
    }

    // A still red disc of Size at Depth ahead of the camera, `across` units to its right.
    void AddDisc(float across) {
        const Transform& eye = Camera::GetMain()->GetTransform();
        GameObject& object = engine->GetScene().CreateObject("Disc");
        object.transform.localPosition =
            eye.GetPosition() + eye.Forward() * Depth + eye.Right() * across;
        ParticleSystem& disc = object.AddComponent<ParticleSystem>();
        disc.isLooping = false;
        disc.emissionRate = 0.0f;
        disc.shape = ParticleSystem::Shape::Point;
        disc.startSpeed = {0.0f, 0.0f};
        disc.startSize = {Size, Size};
        disc.startLifetime = 100.0f;
        disc.gravity = glm::vec3(0.0f);
        disc.startColor = disc.endColor = {1.0f, 0.0f, 0.0f, 1.0f};
        disc.burstCount = 1;
        disc.Play();
        engine->Step(1.0f / 60.0f);
    }

    std::vector<std::uint8_t> Draw() {
        DrawGameFrame(renderer, engine->GetScene(), Width, Height);
        return ReadPicture();
    }

    // Pixels that differ between two pictures.
    static long Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        long count = 0;
        for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
            count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
        }
        return count;
    }
};

}  // namespace

TEST_F(SoftParticleScreenshotTest, ADiscCoversTheCircleItsSizeShows) {
    const std::vector<std::uint8_t> empty = Draw();
    AddDisc(0.0f);
    const float radius = PixelRadius();
    ASSERT_GT(radius, 10.0f);
    // Shaded out to nearly its rim: the last few hundredths fade below one step of colour.
    const float circle = 3.14159265f * radius * radius;
    const long shown = Differing(empty, Draw());
    EXPECT_GT(static_cast<float>(shown), circle * 0.85f);
    EXPECT_LT(static_cast<float>(shown), circle * 1.02f);
}

TEST_F(SoftParticleScreenshotTest, ADiscWhoseCentreIsJustOutOfViewStillShowsItsInside) {
    const std::vector<std::uint8_t> empty = Draw();
    // A third of the disc's radius beyond the view's edge.
    const float unitsPerPixel = Size * 0.5f / PixelRadius();
    AddDisc((static_cast<float>(Width) * 0.5f + PixelRadius() / 3.0f) * unitsPerPixel);
    const float radius = PixelRadius();
    // The part of the circle inside: a segment a third of the radius short of half the circle.
    const float h = radius * 2.0f / 3.0f;
    const float segment = radius * radius * std::acos((radius - h) / radius) -
                          (radius - h) * std::sqrt(2.0f * radius * h - h * h);
    const long shown = Differing(empty, Draw());
    EXPECT_GT(static_cast<float>(shown), segment * 0.7f);
    EXPECT_LT(static_cast<float>(shown), segment * 1.1f);
}

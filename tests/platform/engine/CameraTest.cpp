// The camera's view on screens of other shapes than the one it was framed for: a narrower screen
// keeps everything framed from side to side and shows more above and below, a wider one keeps the
// height and shows more at the sides; projecting and unprojecting agree on every shape.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/physics/Ray.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& object = scene.CreateObject("Camera");
        object.transform.SetPosition({1.0f, 8.0f, -6.0f});
        object.transform.SetRotation(glm::quat(glm::radians(glm::vec3(40.0f, 10.0f, 0.0f))));
        camera = &object.AddComponent<Camera>();
        camera->fieldOfView = 51.0f;
    }
    void TearDown() override { Screen::SetShape({}); }

    // The world point that shows at a viewport position on a screen of this size.
    glm::vec3 PointAt(int width, int height, glm::vec2 viewport, float depth = 12.0f) {
        Screen::SetShape({width, height, {}});
        return camera->ViewportToWorldPoint({viewport.x, viewport.y, depth});
    }

    Scene scene;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(CameraTest, ANarrowScreenKeepsTheFramedWidthAndAWideOneTheFramedHeight) {
    // The framed shape's edges, middle of each side.
    const glm::vec3 left = PointAt(540, 960, {0.0f, 0.5f});
    const glm::vec3 right = PointAt(540, 960, {1.0f, 0.5f});
    const glm::vec3 top = PointAt(540, 960, {0.5f, 1.0f});

    Screen::SetShape({1080, 2340, {}});
    EXPECT_NEAR(camera->WorldToViewportPoint(left).x, 0.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToViewportPoint(right).x, 1.0f, 1e-4f);
    const float topOnTall = camera->WorldToViewportPoint(top).y;
    EXPECT_LT(topOnTall, 0.97f) << "more shows above the framed top";
    EXPECT_GT(camera->VerticalFieldOfView(Screen::Aspect()), camera->fieldOfView);

    Screen::SetShape({1920, 1080, {}});
    EXPECT_NEAR(camera->WorldToViewportPoint(top).y, 1.0f, 1e-4f);
    EXPECT_GT(camera->WorldToViewportPoint(left).x, 0.2f) << "more shows at the sides";
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(Screen::Aspect()), camera->fieldOfView);

    // With a notch and a home bar, the framed view fits between them.
    const glm::vec3 middle = PointAt(540, 960, {0.5f, 0.5f});
    const glm::vec3 bottom = PointAt(540, 960, {0.5f, 0.0f});
    Screen::SetShape({1080, 2340, {132.0f, 63.0f, 0.0f, 0.0f}});
    const glm::vec3 middleShown = camera->WorldToScreenPoint(middle);
    EXPECT_NEAR(middleShown.x, 540.0f, 0.05f);
    EXPECT_NEAR(middleShown.y, 63.0f + (2340.0f - 132.0f - 63.0f) * 0.5f, 0.05f);
    EXPECT_NEAR(camera->WorldToViewportPoint(left).x, 0.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint(bottom).y, 63.0f);

    // A camera framed for no shape keeps its field of view everywhere.
    camera->framedAspect = 0.0f;
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(1080.0f / 2340.0f), camera->fieldOfView);
}

TEST_F(CameraTest, ATouchRayPassesThroughWhatIsDrawnUnderItOnEveryShape) {
    const glm::vec3 target{2.0f, 0.5f, 3.0f};
    const ScreenShape shapes[] = {
        {540, 960, {}},
        {1080, 2340, {}},
        {2340, 1080, {}},
        {1080, 2340, {132.0f, 63.0f, 0.0f, 0.0f}},
        {2340, 1080, {0.0f, 63.0f, 132.0f, 90.0f}},
    };
    for (const ScreenShape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Screen::SetShape(shape);
        const glm::vec3 onScreen = camera->WorldToScreenPoint(target);
        const Ray ray = camera->ScreenPointToRay({onScreen.x, onScreen.y});
        const glm::vec3 toTarget = glm::normalize(target - ray.origin);
        EXPECT_GT(glm::dot(ray.direction, toTarget), 0.99999f);
        const glm::vec3 back = camera->ScreenToWorldPoint(onScreen);
        EXPECT_NEAR(glm::length(back - target), 0.0f, 1e-3f);
    }
}

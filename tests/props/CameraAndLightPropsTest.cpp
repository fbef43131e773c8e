/*
 * Runs the camera, light and sign components for whole frames in a small scene and checks the
 * poses and switches that result. Each test builds its objects in Build, keeps pointers to the
 * parts it watches, connects them once Build has returned, and then advances time with Run.
 * Controls are worked through fixed screen positions, so a change to the debug layout or to the
 * frame step shifts the expected numbers.
 */
#include <cstring>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <vector>

#include "PropsTestScene.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Light.h"
#include "props/LookAtCam.h"
#include "props/MoveCamera.h"
#include "props/RotateLight.h"

namespace {

class CameraAndLightPropsTest : public PropsTestScene {};

TEST_F(CameraAndLightPropsTest, MoveCameraButtonCyclesTheStopsAndTheCameraGlidesThere) {
    MoveCamera* mover = nullptr;
    Camera* camera = nullptr;
    std::vector<Transform*> stops;
    Build([&](Scene& scene) {
        GameObject& cam = scene.CreateObject("Camera");
        camera = &cam.AddComponent<Camera>();
        mover = &cam.AddComponent<MoveCamera>();
        for (int i = 0; i < 3; ++i) {
            GameObject& stop = scene.CreateObject("Stop");
            stop.transform.localPosition = {static_cast<float>(i) * 10.0f, 5.0f, -8.0f};
            stop.transform.localRotation = Transform::EulerToQuat({20.0f, i * 30.0f, 0.0f});
            stops.push_back(&stop.transform);
        }
    });
    mover->camera = camera;
    // The order of this list is the order in which the button steps through the stops.
    mover->allCameraTransforms = stops;

    // Below the button nothing happens; on it, each click is the next stop.
    ClickDebug({150.0f, 560.0f});
    EXPECT_EQ(mover->index, 0);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        ClickDebug({150.0f, 500.0f});
        seen.push_back(mover->index);
    }
    // Three stops starting from index 0 give 1, 2 and then 0 again, so the third click proves the
    // wrap past the end of the list.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));

    ClickDebug({150.0f, 500.0f});  // to stop 1
    // At 60 frames to the second this is ten seconds, long enough for the glide to close to within
    // the tolerances below.
    Run(600);
    EXPECT_NEAR(glm::distance(camera->GetTransform().GetPosition(), stops[1]->GetPosition()), 0.0f,
                1e-3f);
    // A quaternion and its negation are the same rotation, so the dot product may come out near -1
    // as well as 1; the absolute value accepts both.
    EXPECT_GT(std::abs(glm::dot(camera->GetTransform().GetRotation(), stops[1]->GetRotation())),
              0.9999f);
}

// A camera that has come to rest at its stop stays there untouched; when the stop, a parent of
// the stop or the camera's own rig moves, it glides again and comes to rest at the stop. Both
// hang under one stage, as in the game, which the two chains share.
TEST_F(CameraAndLightPropsTest, ACameraAtRestGlidesAgainWhenEitherChainMoves) {
    MoveCamera* mover = nullptr;
    Camera* camera = nullptr;
    Transform* rig = nullptr;
    Transform* stops = nullptr;
    Transform* stop = nullptr;
    Build([&](Scene& scene) {
        Transform& stage = scene.CreateObject("Stage").transform;
        stage.localPosition = {1.0f, 0.0f, -3.0f};
        stage.localRotation = Transform::EulerToQuat({0.0f, 15.0f, 0.0f});
        rig = &scene.CreateObject("Rig", &stage).transform;
        rig->localPosition = {0.0f, 2.0f, 0.0f};
        GameObject& cam = scene.CreateObject("Camera", rig);
        camera = &cam.AddComponent<Camera>();
        mover = &cam.AddComponent<MoveCamera>();
        stops = &scene.CreateObject("Stops", &stage).transform;
        // The scale reaches the stop's position but not the rig's chain, so local values can't
        // simply be copied across. The stop at (4, 5, -8) lies at (6, 7.5, -12) under the stage,
        // and the camera, whose rig is 2 up, must settle at local (6, 5.5, -12).
        stops->localScale = glm::vec3(1.5f);
        stop = &scene.CreateObject("Stop", stops).transform;
        stop->localPosition = {4.0f, 5.0f, -8.0f};
        stop->localRotation = Transform::EulerToQuat({20.0f, 30.0f, 0.0f});
    });
    mover->camera = camera;
    mover->allCameraTransforms = {stop};
    Transform& moved = camera->GetTransform();
    // Compares world poses, because the camera and the stop have different parents and their local
    // values differ even when they coincide. It reads both afresh on each call, so it also serves
    // after the stop has moved.
    const auto expectAtStop = [&] {
        EXPECT_NEAR(glm::distance(moved.GetPosition(), stop->GetPosition()), 0.0f, 1e-3f);
        EXPECT_GT(std::abs(glm::dot(moved.GetRotation(), stop->GetRotation())), 0.9999f);
    };
    Run(900);
    expectAtStop();
    // Taken only once the glide has ended. The exact comparison after five more frames fails if
    // the camera is still creeping toward the stop, even by an amount the tolerance above would
    // let through.
    const glm::vec3 restPosition = moved.localPosition;
    Run(5);
    EXPECT_EQ(moved.localPosition, restPosition);
    // The moves add up, since nothing is put back between them: the stop itself, then its parent,
    // then the camera's rig. Each one starts from a camera at rest, so a change missed in either
    // chain leaves the camera at its old pose and fails that step.
    const std::function<void()> moves[] = {
        [&] { stop->localPosition.x += 3.0f; },
        [&] {
            stops->localRotation = Transform::EulerToQuat({0.0f, 25.0f, 0.0f});
        },
        [&] {
            rig->localPosition = {-2.0f, 0.0f, 1.0f};
        },
    };
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        moves[i]();
        Run(900);
        expectAtStop();
    }
}

// With an empty list there is no next stop to choose, so a click must leave the index at 0 and the
// frames after it must not move the camera.
TEST_F(CameraAndLightPropsTest, MoveCameraWithoutStopsLeavesTheCameraWhereItIs) {
    MoveCamera* mover = nullptr;
    Camera* camera = nullptr;
    Build([&](Scene& scene) {
        GameObject& cam = scene.CreateObject("Camera");
        cam.transform.localPosition = {1.0f, 2.0f, 3.0f};
        camera = &cam.AddComponent<Camera>();
        mover = &cam.AddComponent<MoveCamera>();
    });
    mover->camera = camera;
    ClickDebug({150.0f, 500.0f});
    Run(30);
    EXPECT_EQ(mover->index, 0);
    EXPECT_EQ(camera->GetTransform().GetPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(CameraAndLightPropsTest, RotateLightTurnsTheSunAboutWorldUpAndItsControlsSetIt) {
    RotateLight* rotate = nullptr;
    Light* sun = nullptr;
    Light* lamp = nullptr;
    Build([&](Scene& scene) {
        GameObject& sunObject = scene.CreateObject("Sun");
        sunObject.transform.localRotation = Transform::EulerToQuat({50.0f, 0.0f, 0.0f});
        sun = &sunObject.AddComponent<Light>();
        lamp = &scene.CreateObject("Lamp").AddComponent<Light>();
        rotate = &scene.CreateObject("Rig").AddComponent<RotateLight>();
    });
    rotate->mainLight = sun;
    rotate->pointLight = lamp;
    EXPECT_EQ(rotate->YRotateSpeed, 45.0f);

    Run(60);  // one second at 45 degrees per second
    // Read in world space. The sun starts at yaw 0, so 45 degrees per second for 60 frames ends at
    // 45.
    const glm::vec3 euler = sun->GetTransform().GetEulerAngles();
    EXPECT_NEAR(euler.x, 50.0f, 0.05f);  // the tilt stays: the turn is about the world's up
    EXPECT_NEAR(euler.y, 45.0f, 0.05f);

    // The slider at 44.9 gives whole degrees, cut toward zero.
    ClickDebug({100.0f + 200.0f * 44.9f / 90.0f, 415.0f});
    // The track runs from x = 100 to 300 for 0 to 90 degrees, so the click lands at about x =
    // 199.8. Rounding to the nearest degree would give 45 here, which is why 44.9 tells the two
    // apart.
    EXPECT_EQ(rotate->YRotateSpeed, 44.0f);
    // Held and dragged past the end: the top of the range.
    engine.GetDebugGui().SetPointer(true, {400.0f, 415.0f});
    Run(1);
    EXPECT_EQ(rotate->YRotateSpeed, 90.0f);
    // Letting go outside the track must keep the value reached by the drag.
    engine.GetDebugGui().SetPointer(false, {400.0f, 415.0f});
    Run(1);
    EXPECT_EQ(rotate->YRotateSpeed, 90.0f);

    // One button per light, each a toggle: the sun's must leave the lamp alone, and a second press
    // on it brings the sun back.
    ClickDebug({110.0f, 165.0f});
    EXPECT_FALSE(sun->IsEnabled());
    EXPECT_TRUE(lamp->IsEnabled());
    ClickDebug({290.0f, 265.0f});
    EXPECT_FALSE(lamp->IsEnabled());
    ClickDebug({110.0f, 165.0f});
    EXPECT_TRUE(sun->IsEnabled());
}

TEST_F(CameraAndLightPropsTest, RotateLightAtSpeedZeroLeavesTheSunStillToTheBit) {
    RotateLight* rotate = nullptr;
    Light* sun = nullptr;
    Build([&](Scene& scene) {
        // As in a stage: the sun under a turned stage object.
        GameObject& stage = scene.CreateObject("Stage");
        // The turned parent makes local and world rotation differ, so converting from one to the
        // other and back each frame would leave rounding errors even at speed 0.
        stage.transform.localRotation = Transform::EulerToQuat({0.0f, 33.0f, 0.0f});
        GameObject& sunObject = scene.CreateObject("Sun", &stage.transform);
        sunObject.transform.localRotation = Transform::EulerToQuat({50.0f, 17.0f, 0.0f});
        sun = &sunObject.AddComponent<Light>();
        rotate = &scene.CreateObject("Rig").AddComponent<RotateLight>();
    });
    rotate->mainLight = sun;
    rotate->YRotateSpeed = 0.0f;
    Run(1);
    // The reference is taken after the first frame, so what is checked is that the 30 frames after
    // it change nothing.
    const glm::quat still = sun->GetTransform().localRotation;
    Run(30);
    // Compares bytes because float equality treats 0 and -0 as the same and a tolerance would hide
    // slow drift.
    EXPECT_EQ(std::memcmp(&still, &sun->GetTransform().localRotation, sizeof(glm::quat)), 0);
}

TEST_F(CameraAndLightPropsTest, LookAtCamFacesTheMainCameraUpright) {
    Camera* camera = nullptr;
    Transform* sign = nullptr;
    Build([&](Scene& scene) {
        GameObject& cam = scene.CreateObject("Camera");
        cam.transform.localPosition = {10.0f, 4.0f, -10.0f};
        camera = &cam.AddComponent<Camera>();
        GameObject& board = scene.CreateObject("Sign");
        board.transform.localPosition = {0.0f, 4.0f, 0.0f};
        board.AddComponent<LookAtCam>();
        sign = &board.transform;
    });
    // The sign is given no camera of its own; it finds the one to face through this field, which
    // has to be set before the frame runs.
    gm.mainCam = camera;
    Run(1);
    // From the sign at (0, 4, 0) to the camera at (10, 4, -10) is (10, 0, -10), about (0.707, 0,
    // -0.707) once normalized. It is the sign's forward axis that points at the camera, not its
    // back.
    const glm::vec3 expected = glm::normalize(glm::vec3(10.0f, 0.0f, -10.0f));
    EXPECT_NEAR(glm::distance(sign->Forward(), expected), 0.0f, 1e-4f);
    EXPECT_NEAR(sign->Up().y, 1.0f, 1e-4f);
}

}  // namespace

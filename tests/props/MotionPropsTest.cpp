/*
 * Puts props into a small scene, advances it by frames of 1/60 s and compares the animator
 * triggers, log lines, positions or global settings they leave behind. Each test fills its scene
 * inside Build, keeps pointers or references to the parts it watches, then calls Run and reads
 * them. Some checks come before Run on purpose, because they are about what a prop does while the
 * scene is being built. The render settings and the debug log are global, so the fixture clears
 * them between tests.
 */
#include <string>

#include "PropsTestScene.h"
#include "platform/animation/Animator.h"
#include "platform/engine/DebugLog.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSettings.h"
#include "props/ApplicationFPS60.h"
#include "props/CamZoomForAds.h"
#include "props/DoPathTest.h"
#include "props/FlowerBounce.h"
#include "props/FollowObject.h"
#include "props/Movement.h"
#include "props/ShadowDistance.h"

namespace {

class MotionPropsTest : public PropsTestScene {
protected:
    // The base class resets the clocks and the manager but not these two globals. Without this,
    // the 2000 shadow distance or a logged line would still be there for the next test that
    // expects a fresh value or an empty log.
    void TearDown() override {
        RenderSettings::Reset();
        DebugLog::Clear();
        PropsTestScene::TearDown();
    }
    // A trigger volume with the prop at the origin, and a body with the tag that starts inside it.
    template <class Prop>
    Prop& BuildTriggerWithVisitor(const std::string& tag) {
        // Filled in by the lambda and dereferenced after Build, so Build has to run the builder
        // before it returns.
        Prop* prop = nullptr;
        Build([&](Scene& scene) {
            GameObject& volume = scene.CreateObject("Volume");
            Collider& trigger = volume.AddComponent<Collider>();
            trigger.isTrigger = true;
            trigger.shape = ColliderShape::Box;
            trigger.size = glm::vec3(2.0f);
            // Added before the prop: the flower test expects `anim` to be set although no test
            // assigns it, so the prop has to find the animator on its own object.
            volume.AddComponent<Animator>();
            prop = &volume.AddComponent<Prop>();
            GameObject& visitor = scene.CreateObject("Visitor");
            visitor.tag = tag;
            Rigidbody& body = visitor.AddComponent<Rigidbody>();
            // A kinematic body is not pulled by gravity, so the visitor stays inside the volume
            // for all the frames a test runs.
            body.isKinematic = true;
            visitor.AddComponent<Collider>().radius = 0.3f;
        });
        return *prop;
    }
};

TEST_F(MotionPropsTest, FlowerPulsesOnlyForAPlayer) {
    // "zoom" is the tag the other trigger prop answers to; here it must count as a stranger just
    // like "Untagged".
    for (const char* tag : {"Player", "Untagged", "zoom"}) {
        SCOPED_TRACE(tag);
        FlowerBounce& flower = BuildTriggerWithVisitor<FlowerBounce>(tag);
        Run(3);
        ASSERT_NE(flower.anim, nullptr);
        // The tag is wrapped in a string so that the text is compared, not the two pointers.
        EXPECT_EQ(flower.anim->IsTriggerSet("pulse"), std::string(tag) == "Player");
    }
}

TEST_F(MotionPropsTest, ZoomProbeWritesItsOneLineOnlyForZoom) {
    BuildTriggerWithVisitor<CamZoomForAds>("Player");
    Run(3);
    // The empty log also proves that the single line found below comes from the "zoom" visitor.
    EXPECT_TRUE(DebugLog::GetRecent().empty());
    BuildTriggerWithVisitor<CamZoomForAds>("zoom");
    Run(3);
    // The visitor stays inside for three frames, yet exactly one line is expected, so a line per
    // frame would fail here.
    EXPECT_EQ(DebugLog::GetRecent(), std::vector<std::string>{"help me"});
}

TEST_F(MotionPropsTest, FollowObjectKeepsItsOffsetsAndWithoutATargetDoesNothing) {
    FollowObject* follower = nullptr;
    Transform* leader = nullptr;
    Build([&](Scene& scene) {
        GameObject& rig = scene.CreateObject("Rig");
        // A quarter turn about Y carries local +Z to world +X, which is why the leader's local (0,
        // 0, 2) ends up at world (2, 0, 0).
        rig.transform.localRotation = Transform::EulerToQuat({0.0f, 90.0f, 0.0f});
        GameObject& lead = scene.CreateObject("Leader", &rig.transform);
        lead.transform.localPosition = {0.0f, 0.0f, 2.0f};  // world (2, 0, 0)
        lead.transform.localRotation = Transform::EulerToQuat({0.0f, 90.0f, 0.0f});
        leader = &lead.transform;
        GameObject& follow = scene.CreateObject("Follower");
        follow.transform.localPosition = {7.0f, 7.0f, 7.0f};
        follower = &follow.AddComponent<FollowObject>();
    });
    // The options are set while there is still no target, so the next two frames show that neither
    // offset is applied on its own. The exact comparison works because the position must not be
    // written at all.
    follower->MatchRotation = true;
    follower->WorldOffset = {0.0f, 1.0f, 0.0f};
    follower->LocalOffset = {0.0f, 0.0f, 3.0f};
    Run(2);
    EXPECT_EQ(follower->GetTransform().localPosition, glm::vec3(7.0f, 7.0f, 7.0f));

    follower->ObjectToFollow = leader;
    Run(1);
    // The leader stands at (2, 0, 0) facing -Z (turned 180 in all); 3 ahead of it, 1 up.
    const glm::vec3 expected =
        leader->GetPosition() + glm::vec3(0.0f, 1.0f, 0.0f) + 3.0f * leader->Forward();
    // Worked out, the expected point is (2, 0, 0) + (0, 1, 0) + 3 × (0, 0, -1) = (2, 1, -3).
    EXPECT_NEAR(glm::distance(follower->GetTransform().GetPosition(), expected), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(leader->Forward(), glm::vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-4f);
    // Its rotation is the leader's own, not the leader's turn in the world.
    EXPECT_GT(std::abs(glm::dot(follower->GetTransform().GetRotation(), leader->localRotation)),
              0.9999f);
}

TEST_F(MotionPropsTest, MovementDriftsAndPathTestRunsItsWaypointsOnce) {
    Transform* cloud = nullptr;
    DoPathTest* path = nullptr;
    Rigidbody* body = nullptr;
    Build([&](Scene& scene) {
        GameObject& drift = scene.CreateObject("Cloud");
        drift.AddComponent<Movement>().movementVector = {1.5f, 0.0f, -0.5f};
        cloud = &drift.transform;
        GameObject& runner = scene.CreateObject("Runner");
        body = &runner.AddComponent<Rigidbody>();
        path = &runner.AddComponent<DoPathTest>();
        const glm::vec3 points[] = {{0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}, {4.0f, 0.0f, 3.0f}};
        // The waypoints are added after the component but still inside the builder, so the list is
        // complete before the first frame.
        for (const glm::vec3& p : points) {
            GameObject& waypoint = scene.CreateObject("Waypoint");
            waypoint.transform.localPosition = p;
            path->waypointTransforms.push_back(&waypoint.transform);
        }
    });
    // No frame has run yet: the body must be found and made kinematic during Build.
    EXPECT_EQ(path->rgbd, body);
    EXPECT_TRUE(body->isKinematic);
    // Sixty frames make one second, so the distance drifted equals `movementVector` itself, which
    // is therefore a speed per second.
    Run(60);
    EXPECT_NEAR(glm::distance(cloud->GetPosition(), glm::vec3(1.5f, 0.0f, -0.5f)), 0.0f, 1e-3f);
    // With the first 60 this makes 130 frames, about 2.17 s.
    Run(70);  // past the two seconds: at the last waypoint, and it stays there
    EXPECT_NEAR(glm::distance(body->GetTransform().GetPosition(), glm::vec3(4.0f, 0.0f, 3.0f)),
                0.0f, 1e-3f);
}

TEST_F(MotionPropsTest, EngineSettingsAreSetAtCreation) {
    // Read before the build, so that the 2000 below must come from the component.
    EXPECT_EQ(RenderSettings::shadowDistance, 60.0f);
    Build([&](Scene& scene) {
        GameObject& settings = scene.CreateObject("Settings");
        settings.AddComponent<ApplicationFPS60>();
        settings.AddComponent<ShadowDistance>();
    });
    // There is no Run before these checks; both values have to be in force as soon as the scene is
    // built.
    EXPECT_EQ(Time::targetFrameRate, 60);
    EXPECT_EQ(RenderSettings::shadowDistance, 2000.0f);
}

}  // namespace

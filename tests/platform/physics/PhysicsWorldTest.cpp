#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Writes "<object> enter|exit <other's tag>" for every trigger callback its object gets.
struct TriggerLog {
    std::vector<std::string> lines;
};

class TriggerRecorder : public Component {
public:
    TriggerRecorder(TriggerLog& target, std::function<void(TriggerRecorder&)> onEnter = {})
        : log(&target), enterAction(std::move(onEnter)) {}

    void OnTriggerEnter(Collider& other) override {
        log->lines.push_back(GetGameObject().name + " enter " + other.GetGameObject().tag);
        if (enterAction) {
            enterAction(*this);
        }
    }
    void OnTriggerExit(Collider& other) override {
        log->lines.push_back(GetGameObject().name + " exit " + other.GetGameObject().tag);
    }

private:
    TriggerLog* log;
    std::function<void(TriggerRecorder&)> enterAction;
};

class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        PhysicsWorld::SetCurrent(&world);
    }
    void TearDown() override {
        PhysicsWorld::SetCurrent(nullptr);
        Time::Reset();
    }

    struct Made {
        GameObject* object;
        Collider* collider;
        Rigidbody* body;
    };

    Made MakeSphere(const std::string& name, const std::string& tag, glm::vec3 position,
                    float radius, bool isTrigger, bool hasBody, bool isKinematic = true,
                    std::function<void(TriggerRecorder&)> onEnter = {}) {
        scene.BeginBatch();
        GameObject& object = scene.CreateObject(name);
        object.tag = tag;
        object.transform.localPosition = position;
        Rigidbody* body = nullptr;
        if (hasBody) {
            body = &object.AddComponent<Rigidbody>();
            body->isKinematic = isKinematic;
        }
        Collider& collider = object.AddComponent<Collider>();
        collider.isTrigger = isTrigger;
        collider.radius = radius;
        object.AddComponent<TriggerRecorder>(log, std::move(onEnter));
        scene.EndBatch();
        scene.RunStarts();
        return {&object, &collider, body};
    }

    Made MakeBoxTrigger(const std::string& name, const std::string& tag, glm::vec3 position,
                        glm::vec3 size, glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
        Made made = MakeSphere(name, tag, position, 0.0f, true, false);
        made.collider->shape = ColliderShape::Box;
        made.collider->size = size;
        made.object->transform.localRotation = Transform::EulerToQuat(eulerDegrees);
        return made;
    }

    PhysicsWorld world;
    Scene scene;  // after the world: its components leave the world before it goes
    TriggerLog log;
};

TEST_F(PhysicsWorldTest, AnImpulseOfTenRisesToTheBallisticApex) {
    Made droplet = MakeSphere("droplet", "Player", glm::vec3(0.0f), 0.2f, false, true, false);
    droplet.body->AddForce(glm::vec3(0.0f, 10.0f, 0.0f), ForceMode::Impulse);
    float apex = 0.0f;
    int stepsToApex = 0;
    for (int i = 0; i < 200 && (i == 0 || droplet.body->velocity.y > 0.0f); ++i) {
        world.StepOnce();
        apex = std::max(apex, droplet.object->transform.GetPosition().y);
        ++stepsToApex;
    }
    const float expected = 10.0f * 10.0f / (2.0f * 9.81f);
    EXPECT_NEAR(apex, expected, 0.15f);
    EXPECT_NEAR(static_cast<float>(stepsToApex) * 0.02f, 10.0f / 9.81f, 0.03f);
}

TEST_F(PhysicsWorldTest, ForceModesChangeVelocityAtTheNextStep) {
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // force 50 on a mass of 2, for one 0.02 s step
    };
    const Case cases[] = {{ForceMode::Force, 0.5f},
                          {ForceMode::Acceleration, 1.0f},
                          {ForceMode::Impulse, 25.0f},
                          {ForceMode::VelocityChange, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Made made = MakeSphere("body", "", glm::vec3(0.0f), 0.5f, false, true, false);
        made.body->useGravity = false;
        made.body->mass = 2.0f;
        made.body->AddForce(glm::vec3(50.0f, 0.0f, 0.0f), c.mode);
        EXPECT_EQ(made.body->velocity.x, 0.0f);
        world.StepOnce();
        EXPECT_NEAR(made.body->velocity.x, c.expectedVelocity, 1e-5f);
        EXPECT_NEAR(made.object->transform.GetPosition().x, c.expectedVelocity * 0.02f, 1e-5f);
        world.StepOnce();  // a force acts for one step only
        EXPECT_NEAR(made.body->velocity.x, c.expectedVelocity, 1e-5f);
        made.object->SetActive(false);
    }
}

TEST_F(PhysicsWorldTest, KinematicBodiesIgnoreGravityAndForces) {
    Made made = MakeSphere("droplet", "Player", glm::vec3(1.0f, 2.0f, 3.0f), 0.2f, false, true);
    made.body->AddForce(glm::vec3(0.0f, 10.0f, 0.0f), ForceMode::Impulse);
    for (int i = 0; i < 50; ++i) {
        world.StepOnce();
    }
    EXPECT_EQ(made.object->transform.GetPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(made.body->velocity, glm::vec3(0.0f));
    // The impulse was refused, not held back until the body turns dynamic.
    made.body->isKinematic = false;
    made.body->useGravity = false;
    world.StepOnce();
    EXPECT_EQ(made.body->velocity, glm::vec3(0.0f));
    // A force added while dynamic is dropped by a step taken kinematic, not kept for later.
    made.body->AddForce(glm::vec3(0.0f, 10.0f, 0.0f), ForceMode::Impulse);
    made.body->isKinematic = true;
    world.StepOnce();
    made.body->isKinematic = false;
    world.StepOnce();
    EXPECT_EQ(made.body->velocity, glm::vec3(0.0f));
}

TEST_F(PhysicsWorldTest, ABodyTurnedKinematicOnTheGroundIsNoLongerGrounded) {
    world.hasGround = true;
    Made made = MakeSphere("cash", "", glm::vec3(0.0f, 0.5f, 0.0f), 0.5f, false, true, false);
    world.StepOnce();
    ASSERT_TRUE(made.body->IsGrounded());
    made.body->isKinematic = true;
    world.StepOnce();
    EXPECT_FALSE(made.body->IsGrounded());
}

TEST_F(PhysicsWorldTest, AFallingBodyComesToRestOnTheGround) {
    world.hasGround = true;
    world.groundHeight = 1.0f;
    Made made = MakeSphere("cash", "", glm::vec3(0.0f, 4.0f, 0.0f), 0.5f, false, true, false);
    for (int i = 0; i < 200; ++i) {
        world.StepOnce();
    }
    EXPECT_NEAR(made.object->transform.GetPosition().y, 1.5f, 1e-5f);
    EXPECT_TRUE(made.body->IsGrounded());
    EXPECT_LE(std::abs(made.body->velocity.y), 0.2f);
}

TEST_F(PhysicsWorldTest, TriggerEntersOnceAndExitsWhenTheBodyLeaves) {
    Made droplet =
        MakeSphere("droplet", "Player", glm::vec3(-3.0f, 0.0f, 0.0f), 0.25f, false, true);
    MakeBoxTrigger("water", "Water", glm::vec3(0.0f), glm::vec3(2.0f));
    for (int i = 0; i <= 60; ++i) {
        droplet.object->transform.localPosition.x = -3.0f + 0.1f * static_cast<float>(i);
        world.StepOnce();
    }
    // The body's object hears the trigger's tag; the trigger's object hears the body's.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"droplet enter Water", "water enter Player",
                                                   "droplet exit Water", "water exit Player"}));
}

// Triggers that stood still for a while and then move, grow or turn onto a body at rest, or off it,
// are found where they are now, whether there are a few (tested one by one) or many (in a grid).
TEST_F(PhysicsWorldTest, ATriggerThatMovesGrowsOrTurnsIsFoundWhereItIsNow) {
    for (const int extra : {0, 80}) {
        SCOPED_TRACE(extra);
        log.lines.clear();
        for (int i = 0; i < extra; ++i) {  // far from the body, spread over a field
            MakeSphere("far" + std::to_string(i), "Far", {20.0f + i % 9, 0.0f, 20.0f + i / 9}, 0.3f,
                       true, false);
        }
        Made body = MakeSphere("Droplet", "Player", {0.0f, 0.0f, 0.0f}, 0.2f, false, true);
        Made box = MakeBoxTrigger("Water", "Water", {3.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 4.0f});
        const auto stepAndTake = [this] {
            for (int i = 0; i < 3; ++i) {
                world.StepOnce();
            }
            std::vector<std::string> lines = log.lines;
            log.lines.clear();
            return lines;
        };
        const std::vector<std::string> none;
        const std::vector<std::string> entered = {"Droplet enter Water", "Water enter Player"};
        const std::vector<std::string> left = {"Droplet exit Water", "Water exit Player"};
        EXPECT_EQ(stepAndTake(), none);
        box.object->transform.localPosition = {0.5f, 0.0f, 0.0f};  // moved onto it
        EXPECT_EQ(stepAndTake(), entered);
        box.object->transform.localPosition = {1.5f, 0.0f, 0.0f};
        EXPECT_EQ(stepAndTake(), left);
        box.collider->size = {2.8f, 1.0f, 4.0f};  // grown over it
        EXPECT_EQ(stepAndTake(), entered);
        box.collider->size = {1.0f, 1.0f, 4.0f};
        EXPECT_EQ(stepAndTake(), left);
        box.object->transform.localRotation = Transform::EulerToQuat({0.0f, 90.0f, 0.0f});
        EXPECT_EQ(stepAndTake(), entered);  // its long side turned toward the body
        // Moved away while there is no body in the world at all, it is not found where it was.
        body.object->SetActive(false);
        EXPECT_EQ(stepAndTake(), none);
        box.object->transform.localPosition = {9.0f, 0.0f, 0.0f};
        EXPECT_EQ(stepAndTake(), none);
        body.object->SetActive(true);
        EXPECT_EQ(stepAndTake(), none);
        box.object->transform.localPosition = {1.5f, 0.0f, 0.0f};
        EXPECT_EQ(stepAndTake(), entered);
        body.object->SetActive(false);
        box.object->SetActive(false);
        for (const auto& object : scene.GetObjects()) {
            object->SetActive(false);
        }
    }
}

// Still triggers under one parent are found where they are after any pose up their chain
// changes between steps: the grand-parent's, the parent's, the first sibling's or one in the
// middle, each after steps in which nothing moved.
TEST_F(PhysicsWorldTest, SiblingTriggersFollowEveryPoseUpTheirSharedChain) {
    // The body first, and moving a little at every step as a droplet does, so that the triggers
    // are the last colliders each step asks whether they stood still.
    Made droplet = MakeSphere("Droplet", "Player", {0.0f, 0.0f, 0.0f}, 0.2f, false, true);
    GameObject& meadow = scene.CreateObject("Meadow");
    GameObject& bed = scene.CreateObject("Bed", &meadow.transform);
    std::vector<Made> triggers;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        triggers.push_back(
            MakeSphere("T" + n, "W" + n, {10.0f + 2.0f * i, 0.0f, 0.0f}, 0.5f, true, false));
        triggers.back().object->transform.SetParent(&bed.transform, false);
    }
    const auto stepAndTake = [&] {
        for (int i = 0; i < 3; ++i) {
            droplet.object->transform.localPosition.y += i == 1 ? -0.01f : 0.01f;
            world.StepOnce();
        }
        std::vector<std::string> lines = log.lines;
        log.lines.clear();
        return lines;
    };
    const auto enter = [](int i) {
        const std::string n = std::to_string(i);
        return std::vector<std::string>{"Droplet enter W" + n, "T" + n + " enter Player"};
    };
    EXPECT_EQ(stepAndTake(), std::vector<std::string>{});
    meadow.transform.localPosition.x = -12.0f;  // the middle one onto the body
    EXPECT_EQ(stepAndTake(), enter(1));
    bed.transform.localPosition.x = -2.0f;  // the last one onto it, the middle one off
    EXPECT_EQ(stepAndTake(), (std::vector<std::string>{"Droplet exit W1", "T1 exit Player",
                                                       "Droplet enter W2", "T2 enter Player"}));
    triggers[0].object->transform.localPosition.x = 14.0f;  // the first one joins it
    EXPECT_EQ(stepAndTake(), enter(0));
    triggers[1].object->transform.localPosition.x = 14.0f;  // and the middle one again
    EXPECT_EQ(stepAndTake(), enter(1));
    meadow.transform.localPosition.z = 5.0f;  // all of them away at once
    EXPECT_EQ(stepAndTake(),
              (std::vector<std::string>{"Droplet exit W0", "T0 exit Player", "Droplet exit W1",
                                        "T1 exit Player", "Droplet exit W2", "T2 exit Player"}));
}

TEST_F(PhysicsWorldTest, ShapesOverlapAsTheirGeometrySays) {
    struct Case {
        const char* name;
        ColliderShape bodyShape;
        glm::vec3 bodyPosition;
        glm::vec3 triggerEuler;
        bool isInside;
    };
    // The trigger is a 2x2x2 box at the origin (or a sphere of radius 1 for the sphere cases);
    // the body a sphere of radius 0.25 or a 0.5 box.
    const Case cases[] = {
        {"sphere touching box face", ColliderShape::Sphere, glm::vec3(1.2f, 0.0f, 0.0f),
         glm::vec3(0.0f), true},
        {"sphere off box face", ColliderShape::Sphere, glm::vec3(1.3f, 0.0f, 0.0f), glm::vec3(0.0f),
         false},
        {"sphere near the corner of the box", ColliderShape::Sphere, glm::vec3(1.1f, 1.1f, 0.0f),
         glm::vec3(0.0f), true},
        {"same place, box turned 45 degrees", ColliderShape::Sphere, glm::vec3(1.1f, 1.1f, 0.0f),
         glm::vec3(0.0f, 0.0f, 45.0f), false},
        {"sphere at the tip of the turned box", ColliderShape::Sphere, glm::vec3(1.5f, 0.0f, 0.0f),
         glm::vec3(0.0f, 0.0f, 45.0f), true},
        {"box beside box", ColliderShape::Box, glm::vec3(1.2f, 0.0f, 0.0f), glm::vec3(0.0f), true},
        {"box clear of the turned box's side", ColliderShape::Box, glm::vec3(1.1f, 1.1f, 0.0f),
         glm::vec3(0.0f, 0.0f, 45.0f), false},
        {"box at the tip of the turned box", ColliderShape::Box, glm::vec3(1.6f, 0.0f, 0.0f),
         glm::vec3(0.0f, 0.0f, 45.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        Made body = MakeSphere("body", "Player", c.bodyPosition, 0.25f, false, true);
        body.collider->shape = c.bodyShape;
        body.collider->size = glm::vec3(0.5f);
        Made trigger =
            MakeBoxTrigger("zone", "Zone", glm::vec3(0.0f), glm::vec3(2.0f), c.triggerEuler);
        world.StepOnce();
        EXPECT_EQ(!log.lines.empty(), c.isInside);
        body.object->SetActive(false);
        trigger.object->SetActive(false);
    }
    log.lines.clear();
    Made body = MakeSphere("body", "Player", glm::vec3(1.2f, 0.0f, 0.0f), 0.25f, false, true);
    MakeSphere("orb", "Orb", glm::vec3(0.0f), 1.0f, true, false);
    world.StepOnce();
    EXPECT_EQ(log.lines.size(), 2u);  // spheres 1.2 apart with radii 1 and 0.25 overlap
    body.object->transform.localPosition.x = 1.3f;
    world.StepOnce();
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(PhysicsWorldTest, ABodyReturnedToThePoolInsideEnterIsSafeAndExitsNothing) {
    // Two triggers overlap the droplet: it leaves on the first, so the second must not reach it.
    MakeBoxTrigger("water", "Water", glm::vec3(0.0f), glm::vec3(2.0f));
    MakeBoxTrigger("jump", "JumpAnimTrigger", glm::vec3(0.0f), glm::vec3(2.0f));
    Made droplet = MakeSphere("droplet", "Player", glm::vec3(0.0f), 0.25f, false, true, true,
                              [](TriggerRecorder& self) { self.GetGameObject().SetActive(false); });
    world.StepOnce();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"droplet enter Water", "water enter Player"}));
    for (int i = 0; i < 5; ++i) {
        world.StepOnce();
    }
    EXPECT_EQ(log.lines.size(), 2u);  // no exit for the object that left
    EXPECT_EQ(world.BodyCount(), 0u);

    // Taken out again at the same place, it starts fresh: a new enter.
    droplet.object->SetActive(true);
    world.StepOnce();
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[2], "droplet enter Water");
}

TEST_F(PhysicsWorldTest, ATriggerDisabledWhileABodyIsInsideDropsThePairSilently) {
    Made droplet = MakeSphere("droplet", "Player", glm::vec3(0.0f), 0.25f, false, true);
    Made water = MakeBoxTrigger("water", "Water", glm::vec3(0.0f), glm::vec3(2.0f));
    world.StepOnce();
    ASSERT_EQ(log.lines.size(), 2u);
    water.object->SetActive(false);
    world.StepOnce();
    droplet.object->transform.localPosition.x = 10.0f;
    world.StepOnce();
    EXPECT_EQ(log.lines.size(), 2u);
    water.object->SetActive(true);
    droplet.object->transform.localPosition.x = 0.0f;
    world.StepOnce();
    EXPECT_EQ(log.lines.size(), 4u);  // a fresh pair
}

TEST_F(PhysicsWorldTest, CollidersOnChildrenOfABodyEnterAndBothObjectsHear) {
    scene.BeginBatch();
    GameObject& droplet = scene.CreateObject("droplet");
    droplet.tag = "Player";
    droplet.AddComponent<Rigidbody>().isKinematic = true;
    droplet.AddComponent<TriggerRecorder>(log);
    GameObject& mesh = scene.CreateObject("mesh", &droplet.transform);
    mesh.tag = "Player";
    mesh.transform.localPosition = glm::vec3(0.0f, 5.0f, 0.0f);
    mesh.AddComponent<Collider>().radius = 0.25f;
    scene.EndBatch();
    MakeBoxTrigger("water", "Water", glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(1.0f));
    world.StepOnce();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"droplet enter Water", "water enter Player"}));
}

TEST_F(PhysicsWorldTest, StaticCollidersAndTriggersDoNotPairWithEachOther) {
    MakeSphere("rock", "Rock", glm::vec3(0.0f), 1.0f, false, false);
    MakeBoxTrigger("water", "Water", glm::vec3(0.0f), glm::vec3(2.0f));
    MakeBoxTrigger("jump", "JumpAnimTrigger", glm::vec3(0.0f), glm::vec3(2.0f));
    world.StepOnce();
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PhysicsWorldTest, RaycastHitsTheNearestCollider) {
    MakeSphere("far", "", glm::vec3(0.0f, 0.0f, 10.0f), 1.0f, false, false);
    Made nearSphere = MakeSphere("near", "", glm::vec3(0.0f, 0.0f, 5.0f), 1.0f, false, false);
    MakeSphere("aside", "", glm::vec3(3.0f, 0.0f, 2.0f), 1.0f, false, false);
    Made zone = MakeSphere("zone", "", glm::vec3(0.0f, 0.0f, 2.0f), 0.5f, true, false);
    RaycastHit hit;
    ASSERT_TRUE(
        world.Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 2.0f)}, hit, 100.0f, false));
    EXPECT_EQ(hit.collider, nearSphere.collider);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-5f);

    ASSERT_TRUE(world.Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}, hit, 100.0f));
    EXPECT_EQ(hit.collider, zone.collider);  // triggers count unless asked otherwise
    EXPECT_FALSE(world.Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}, hit, 1.0f));
    EXPECT_FALSE(world.Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f)}, hit, 100.0f));

    nearSphere.object->SetActive(false);
    ASSERT_TRUE(
        world.Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}, hit, 100.0f, false));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);
}

TEST_F(PhysicsWorldTest, RaycastFollowsATurnedBox) {
    Made box = MakeBoxTrigger("box", "", glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(2.0f),
                              glm::vec3(0.0f, 45.0f, 0.0f));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}, hit, 100.0f));
    EXPECT_EQ(hit.collider, box.collider);
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-4f);  // the edge faces the ray
    // Its corner reaches sqrt(2) to the side, where an upright box would end at 1.
    EXPECT_TRUE(
        world.Raycast(Ray{glm::vec3(1.3f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}, hit, 100.0f));
    EXPECT_FALSE(
        world.Raycast(Ray{glm::vec3(1.5f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}, hit, 100.0f));
}

TEST_F(PhysicsWorldTest, StepsFollowScaledTimeOnly) {
    Made made = MakeSphere("body", "", glm::vec3(0.0f, 100.0f, 0.0f), 0.5f, false, true, false);
    Time::timeScale = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Time::Advance(1.0f / 60.0f);
        world.Step(Time::deltaTime);
    }
    EXPECT_EQ(world.GetStepCount(), 0);
    EXPECT_EQ(made.object->transform.GetPosition().y, 100.0f);

    Time::timeScale = 1.0f;
    for (int i = 0; i < 60; ++i) {
        Time::Advance(1.0f / 60.0f);
        world.Step(Time::deltaTime);
    }
    EXPECT_EQ(world.GetStepCount(), 50);  // one second of 0.02 s steps
}

// Among many bodies, one whose body alone is switched off is no body any more: its pair ends with
// no exit and its collider enters nothing, while the others go on; switched on, it enters afresh.
TEST_F(PhysicsWorldTest, ABodySwitchedOffAloneTakesItsColliderOutOfTheTriggers) {
    MakeBoxTrigger("water", "Water", glm::vec3(0.0f), glm::vec3(2.0f));
    std::vector<Made> droplets;
    for (int i = 0; i < 5; ++i) {
        droplets.push_back(MakeSphere("droplet" + std::to_string(i), "Player",
                                      glm::vec3(0.2f * static_cast<float>(i), 0.0f, 0.0f), 0.25f,
                                      false, true));
    }
    world.StepOnce();
    ASSERT_EQ(log.lines.size(), 10u);
    log.lines.clear();
    droplets[2].body->SetEnabled(false);
    for (Made& droplet : droplets) {
        droplet.object->transform.localPosition.x += 10.0f;
    }
    world.StepOnce();
    EXPECT_EQ(log.lines.size(), 8u) << "four exits heard on both sides, none for the third";
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "droplet2 exit Water"), 0);
    EXPECT_EQ(world.BodyCount(), 4u);
    EXPECT_EQ(world.ColliderCount(), 6u);
    log.lines.clear();
    droplets[2].object->transform.localPosition.x = 0.0f;
    world.StepOnce();
    EXPECT_TRUE(log.lines.empty()) << "a collider without a body enters nothing";
    droplets[2].body->SetEnabled(true);
    world.StepOnce();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"droplet2 enter Water", "water enter Player"}));
}

// A body added after the collider under it, switched off and on again, takes that collider in and
// out of the triggers, in a small world (every slot looked at) as in a large one (every component
// under the body looked at).
TEST_F(PhysicsWorldTest, ABodyAddedOrSwitchedLaterTakesItsCollidersAlongInAnyWorld) {
    for (const int extra : {0, 80}) {
        SCOPED_TRACE(extra);
        log.lines.clear();
        for (int i = 0; i < extra; ++i) {
            MakeSphere("far" + std::to_string(i), "Far", {30.0f + i, 0.0f, 30.0f}, 0.3f, true,
                       false);
        }
        MakeBoxTrigger("water", "Water", glm::vec3(0.0f), glm::vec3(2.0f));
        scene.BeginBatch();
        GameObject& droplet = scene.CreateObject("droplet");
        GameObject& part = scene.CreateObject("part", &droplet.transform);
        part.tag = "Player";
        part.AddComponent<Collider>().radius = 0.25f;
        part.AddComponent<TriggerRecorder>(log);
        scene.EndBatch();
        world.StepOnce();
        EXPECT_TRUE(log.lines.empty()) << "a collider without a body enters nothing";
        Rigidbody& body = droplet.AddComponent<Rigidbody>();
        body.isKinematic = true;
        world.StepOnce();
        EXPECT_EQ(log.lines, (std::vector<std::string>{"part enter Water", "water enter Player"}));
        log.lines.clear();
        body.SetEnabled(false);
        world.StepOnce();
        EXPECT_TRUE(log.lines.empty()) << "its pair ends silently";
        body.SetEnabled(true);
        world.StepOnce();
        EXPECT_EQ(log.lines, (std::vector<std::string>{"part enter Water", "water enter Player"}));
        for (const auto& object : scene.GetObjects()) {
            object->SetActive(false);
        }
    }
}

TEST_F(PhysicsWorldTest, DisablingABodyStopsIt) {
    Made made = MakeSphere("droplet", "", glm::vec3(0.0f), 0.5f, false, true, false);
    made.body->AddForce(glm::vec3(0.0f, 10.0f, 0.0f), ForceMode::Impulse);
    world.StepOnce();
    made.object->SetActive(false);
    made.object->SetActive(true);
    EXPECT_EQ(made.body->velocity, glm::vec3(0.0f));
}

}  // namespace

// The trigger grid only skips work: on randomized scenes (turned boxes and spheres, triggers that
// span the scene or sit far outside it, bodies on children, bodies that jump across the scene or
// leave on entering, triggers switched off and on, falling bodies), every event comes exactly as in
// the test of every body against every trigger, in the same order.
TEST(PhysicsBroadPhaseTest, TheGridGivesTheEventsOfTheFullTestInTheSameOrder) {
    struct Case {
        const char* name;
        int triggers;
        int bodies;
        float spread;        // bodies and triggers lie within +-spread in x and z
        bool hasHugeOne;     // one trigger covers the whole scene
        bool hasFarOne;      // one trigger lies far away from all others
        bool leavesOnEnter;  // bodies go away on entering "Water", triggers flicker
        bool hasOddSizes;    // one trigger is endless, one of a size that is not a number
    };
    const Case cases[] = {
        {"few triggers, a crowd of bodies", 3, 120, 6.0f, false, false, false, false},
        {"many small triggers", 40, 80, 10.0f, false, true, false, false},
        {"a field of triggers, in a grid", 150, 80, 12.0f, false, true, false, false},
        {"a field of triggers, one over all", 90, 60, 8.0f, true, false, true, false},
        {"a trigger over the whole scene", 12, 60, 5.0f, true, false, true, false},
        {"bodies that leave and triggers that flicker", 20, 100, 4.0f, true, true, true, false},
        {"one trigger", 1, 80, 2.0f, false, false, true, false},
        {"an endless trigger and one of no size", 9, 80, 5.0f, false, false, false, true},
    };
    auto play = [](const Case& c, bool useBroadPhase) {
        PhysicsWorld world;
        world.useBroadPhase = useBroadPhase;
        PhysicsWorld::SetCurrent(&world);
        TriggerLog log;
        std::vector<std::string> lines;
        {
            Scene scene;
            std::uint32_t state = 2463534242u;
            auto unit = [&state] {  // [0, 1)
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                return static_cast<float>(state >> 8) / 16777216.0f;
            };
            auto signedUnit = [&unit] { return unit() * 2.0f - 1.0f; };
            std::vector<GameObject*> triggers;
            std::vector<GameObject*> bodies;
            std::vector<glm::vec3> velocities;
            scene.BeginBatch();
            for (int i = 0; i < c.triggers; ++i) {
                GameObject& object = scene.CreateObject("t" + std::to_string(i));
                object.tag = i % 3 == 0 ? "Water" : "Zone" + std::to_string(i);
                object.transform.localPosition = {signedUnit() * c.spread, signedUnit(),
                                                  signedUnit() * c.spread};
                object.transform.localRotation =
                    Transform::EulerToQuat({signedUnit() * 40.0f, unit() * 360.0f, 0.0f});
                Collider& collider = object.AddComponent<Collider>();
                collider.isTrigger = true;
                collider.shape = i % 2 == 0 ? ColliderShape::Box : ColliderShape::Sphere;
                collider.size = {0.2f + unit() * 2.5f, 0.5f + unit(), 0.2f + unit() * 2.5f};
                collider.radius = 0.1f + unit() * 1.2f;
                if (c.hasHugeOne && i == 1) {
                    collider.shape = ColliderShape::Box;
                    collider.size = glm::vec3(c.spread * 3.0f);
                }
                if (c.hasOddSizes && i >= 3 && i <= 4) {
                    const float odd = i == 3 ? INFINITY : NAN;
                    collider.size = glm::vec3(odd);
                    collider.radius = odd;
                }
                if (c.hasFarOne && i == 2) {
                    object.transform.localPosition = {c.spread * 40.0f, 0.0f, -c.spread * 25.0f};
                }
                object.AddComponent<TriggerRecorder>(log);
                triggers.push_back(&object);
            }
            for (int i = 0; i < c.bodies; ++i) {
                GameObject& object = scene.CreateObject("b" + std::to_string(i));
                object.tag = "Player";
                object.transform.localPosition = {signedUnit() * c.spread, signedUnit(),
                                                  signedUnit() * c.spread};
                Rigidbody& body = object.AddComponent<Rigidbody>();
                body.isKinematic = i % 5 != 0;
                body.useGravity = false;
                GameObject& holder = i % 4 == 0 ? scene.CreateObject("b" + std::to_string(i) + "c",
                                                                     &object.transform)
                                                : object;
                Collider& collider = holder.AddComponent<Collider>();
                collider.shape = i % 3 == 0 ? ColliderShape::Box : ColliderShape::Sphere;
                collider.radius = 0.05f + unit() * 0.5f;
                collider.size = glm::vec3(0.1f + unit() * 0.8f);
                std::function<void(TriggerRecorder&)> onEnter;
                if (c.leavesOnEnter && i % 2 == 0) {
                    onEnter = [](TriggerRecorder& self) { self.GetGameObject().SetActive(false); };
                }
                object.AddComponent<TriggerRecorder>(log, std::move(onEnter));
                bodies.push_back(&object);
                velocities.push_back(glm::vec3(signedUnit(), 0.0f, signedUnit()) * 6.0f);
                body.velocity = velocities.back();
            }
            scene.EndBatch();
            scene.RunStarts();
            for (int step = 0; step < 150; ++step) {
                for (std::size_t i = 0; i < bodies.size(); ++i) {
                    Transform& t = bodies[i]->transform;
                    if (bodies[i]->GetComponent<Rigidbody>()->isKinematic) {
                        t.localPosition += velocities[i] * world.fixedStep;
                    }
                    t.localRotation = t.localRotation * Transform::EulerToQuat({0.0f, 7.0f, 3.0f});
                    // Keep the crowd in the scene: turn back at its edges.
                    for (int axis : {0, 2}) {
                        if (std::abs(t.localPosition[axis]) > c.spread * 1.2f) {
                            velocities[i][axis] = -velocities[i][axis];
                            t.localPosition[axis] =
                                std::copysign(c.spread * 1.2f, t.localPosition[axis]);
                        }
                    }
                    if (unit() < 0.03f) {  // a jump across the scene, out of a trigger at once
                        t.localPosition = {signedUnit() * c.spread, signedUnit(),
                                           signedUnit() * c.spread};
                    }
                    if (!bodies[i]->IsActiveSelf() && unit() < 0.1f) {
                        bodies[i]->SetActive(true);
                    }
                }
                if (c.leavesOnEnter && !triggers.empty()) {
                    GameObject& flicker =
                        *triggers[static_cast<std::size_t>(step) % triggers.size()];
                    flicker.SetActive(!flicker.IsActiveSelf());
                }
                world.StepOnce();
                log.lines.push_back("step");
            }
            lines = log.lines;
        }
        PhysicsWorld::SetCurrent(nullptr);
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> full = play(c, false);
        const std::vector<std::string> grid = play(c, true);
        const auto events = std::count_if(full.begin(), full.end(),
                                          [](const std::string& line) { return line != "step"; });
        EXPECT_GT(events, 40) << "the scene should keep the triggers busy";
        ASSERT_EQ(grid.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            ASSERT_EQ(grid[i], full[i]) << "at line " << i;
        }
    }
}

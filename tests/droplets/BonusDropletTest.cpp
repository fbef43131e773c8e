// The special droplets and the golden shower on the smallest scene that shows them: a gameplay
// manager with no stage, a camera, a straight path, and the real special templates.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/WorldMenu.h"
#include "content/DropletTemplates.h"
#include "content/SpecialDropletParts.h"
#include "droplets/BigDroplet.h"
#include "droplets/BonusDroplet.h"
#include "droplets/Cash.h"
#include "droplets/DoubleSpeedDroplet.h"
#include "droplets/GoldenBoy.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/grass/GrassPhysics.h"
#include "platform/path/PathCreator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/ObjectPool.h"
#include "ui/UIManager.h"

namespace {

// glm's quaternion constructor takes w first, so this is the identity rotation.
const glm::quat NoRotation{1.0f, 0.0f, 0.0f, 0.0f};
constexpr const char* GoldenName = "DropletBoy-GoldenBoy Variant";

// Builds a small world by hand: SetUp loads it and steps it once, a test starts droplets with
// SpawnRunning, and Run moves the clock. The engine owns the scene and the pool; gm, camera and
// path are borrowed pointers that stop being valid once TearDown resets the engine. Time, input
// and random numbers are global state, so they are reset or seeded here to keep one test from
// leaking into the next.
class SpecialDropletScene : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        // A fixed seed gives the same scatter of pickups on each run, which the test of their
        // directions depends on.
        Random::Seed(11);
        Screen::width = 540;
        Screen::height = 960;
        engine = std::make_unique<Engine>();
        ObjectPool& pool = engine->GetPool();
        DropletTemplates::Register(pool);
        SpecialDropletParts::Register(pool);
        // The burst stays out so a test can count it; the real one leaves with its sparks.
        pool.RegisterTemplate("GoldExplode", [](Scene& scene) -> GameObject& {
            return scene.CreateObject("GoldExplode");
        });
        engine->LoadScene([this](Scene& scene) {
            GameObject& cameraObject = scene.CreateObject("Camera");
            camera = &cameraObject.AddComponent<Camera>();
            GameObject& manager = scene.CreateObject("GameplayManager");
            gm = &manager.AddComponent<GameplayManager>();
            // Must be set before the first step, or the manager would begin its own play without a
            // stage.
            gm->isDropletGameplay = false;  // no stage, no spawning: only what a test starts
            scene.CreateObject("UIManager").AddComponent<UIManager>();
            GameObject& menu = scene.CreateObject("WorldMenu");
            WorldMenu& worldMenu = menu.AddComponent<WorldMenu>();
            worldMenu.worldObject = &scene.CreateObject("WorldMap", &menu.transform);
            // The map starts hidden, which counts as a closed menu; the tap test shows and hides
            // it case by case.
            worldMenu.worldObject->SetActive(false);
            GameObject& track = scene.CreateObject("Track");
            // The control points below are local to the track, so the road runs in the world from
            // (-10, 0, 8) to (10, 0, 8). SpawnRunning puts its droplets on that starting point.
            track.transform.localPosition = {0.0f, 0.0f, 8.0f};
            path = &track.AddComponent<PathCreator>();
            path->SetControlPoints({{-10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}});
        });
        // One step lets the components finish starting up. The values below are set after it, so
        // nothing done at start can overwrite them.
        Run(Frame);  // every Start
        gm->mainCam = camera;
        // These two values set what a pickup pays in tests that don't change them: ten seconds of
        // income at 7 every 2 seconds, which is 35.
        gm->currentSpawnRate = 2.0f;
        gm->currentIncome = 7.0f;
        gm->money = 0.0f;
    }

    void TearDown() override {
        // Droplets still on the path leave it before the path goes.
        for (const char* name : {GoldenName, "ChubbyBoyRV", "SpeedBoyRV"}) {
            for (GameObject* droplet : engine->GetPool().GetSpawned(name)) {
                engine->GetPool().Despawn(*droplet);
            }
        }
        // The engine goes before the clock and the input are reset, so the scene is torn down
        // while both still hold the state it ran with.
        engine.reset();
        Time::Reset();
        Input::Reset();
    }

    // Runs the game for the given seconds in steps of `step`.
    void Run(float seconds, float step = Frame) {
        // Rounds to the nearest count because the division is inexact: 0.005 / 0.001 could come
        // out just under 5, and cutting it off would lose a step. A time that is no multiple of
        // the step is rounded too, so 1.664 s in steps of 0.001 gives 1664 steps.
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) {
            engine->Step(step);
        }
    }

    // A special droplet running along the test path at 4 units per second.
    WaterDroplet& SpawnRunning(const std::string& name) {
        GameObject* object = engine->GetPool().Spawn(name, {-10.0f, 0.0f, 8.0f}, NoRotation);
        EXPECT_NE(object, nullptr);
        WaterDroplet& droplet = *object->GetComponent<WaterDroplet>();
        // There is no jump target and there are no stage materials, as this scene has no stage.
        // The road is 20 units long, so at 4 units per second a droplet needs about five seconds
        // to reach its end; tests that expect it still running must stay below that.
        droplet.StartNewPath(path, 4.0f, nullptr, nullptr);
        // Set after the start so that the pace is exactly the one asked for, whatever multiplier
        // the droplet picked up when it began its path.
        droplet.speedMultiplier = 1.0f;
        return droplet;
    }

    // The money counter's corner, where the pickups fly.
    glm::vec3 CounterPoint() const {
        return camera->ViewportToWorldPoint(
            {Cash::CounterViewportX, Cash::CounterViewportY, Cash::CounterDepth});
    }

    std::size_t Spawned(const std::string& name) const {
        return engine->GetPool().CountSpawned(name);
    }

    static constexpr float Frame = 1.0f / 60.0f;
    std::unique_ptr<Engine> engine;
    GameplayManager* gm = nullptr;
    Camera* camera = nullptr;
    PathCreator* path = nullptr;
};

// Brackets each moment of the golden pop between two checks. The burst must come between 1.664 and
// 1.669 s after the reward, and the shower together with the droplet's return to the pool between
// 1.913 and 1.921 s.
TEST_F(SpecialDropletScene,
       RewardedGoldenDropletStopsAtOnceBurstsAfterItsPopAndShowersThirtyPickups) {
    WaterDroplet& droplet = SpawnRunning(GoldenName);
    Run(0.5f);
    GoldenBoy& golden = *droplet.GetGameObject().GetComponent<GoldenBoy>();
    Animator& animator = *droplet.GetGameObject().GetComponent<Animator>();

    // No step runs between the reward and the checks below, so the stop and the pop trigger must
    // happen inside the call itself. The droplet has run for half a second by then, about 2 units,
    // which is why more than 1.5 is expected.
    golden.DropletRewarded();
    const float stoppedAt = droplet.distanceTravelled;
    EXPECT_GT(stoppedAt, 1.5f);
    EXPECT_EQ(golden.me, &droplet);
    EXPECT_EQ(droplet.speedMultiplier, 0.0f);
    EXPECT_TRUE(animator.IsTriggerSet("GoldPop"));

    // Fine steps, so the moments can be told apart to a few milliseconds.
    constexpr float fine = 0.001f;
    Run(1.664f, fine);
    EXPECT_EQ(Spawned("GoldExplode"), 0u);
    EXPECT_FLOAT_EQ(droplet.distanceTravelled, stoppedAt);
    Run(0.005f, fine);  // 1.669 s
    ASSERT_EQ(Spawned("GoldExplode"), 1u);
    const glm::vec3 burstAt =
        engine->GetPool().GetSpawned("GoldExplode").front()->transform.GetPosition();
    EXPECT_NEAR(glm::length(burstAt - droplet.meshBoy->transform.GetPosition()), 0.0f, 1e-4f);

    Run(0.244f, fine);  // 0.244 s into the shrink
    EXPECT_EQ(Spawned("Cash"), 0u);
    EXPECT_TRUE(droplet.GetGameObject().IsActiveSelf());
    // Nearly shrunk away but still active: the pickups and the return to the pool wait for the end
    // of the shrink.
    EXPECT_LT(droplet.meshBoy->transform.localScale.x, 0.05f);
    Run(0.008f, fine);
    EXPECT_EQ(Spawned("Cash"), 30u);
    EXPECT_FALSE(droplet.GetGameObject().IsActiveSelf()) << "the droplet is back in the pool";
    EXPECT_FALSE(engine->GetPool().IsSpawned(droplet.GetGameObject()));
}

TEST_F(SpecialDropletScene, GoldenShowerPaysItsThirtyPickupsToTheCounterOneByOne) {
    WaterDroplet& droplet = SpawnRunning(GoldenName);
    droplet.GetGameObject().GetComponent<GoldenBoy>()->DropletRewarded();
    // The pop and the shrink take about 1.92 s, so the shower is less than a tenth of a second old
    // here and no pickup has begun its flight.
    Run(2.0f);
    ASSERT_EQ(Spawned("Cash"), 30u);
    EXPECT_EQ(gm->money, 0.0f) << "pickups fall for three seconds before they fly";

    Run(20.0f);
    EXPECT_EQ(Spawned("Cash"), 0u);
    // Spawn rate 2 s and income 7: each pickup is worth 35, the shower 1,050.
    EXPECT_EQ(gm->money, 1050.0f);
}

TEST_F(SpecialDropletScene, EachPickupIsWorthAThirtiethOfThreeHundredSecondsOfIncomeWhenItArrives) {
    struct Case {
        float spawnRate;
        float income;
        float paid;  // the amount added, brought to a whole number
    };
    // A pickup pays 300 / 30 = 10 seconds of income, that is 10 * income / spawnRate. The second
    // case gives 10 * 1 / 3 = 3.33 and pays 3; the third gives 10 * 2 / 1.5 = 13.33 and pays 13.
    const Case cases[] = {{2.0f, 7.0f, 35.0f}, {3.0f, 1.0f, 3.0f}, {1.5f, 2.0f, 13.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spawn rate " << c.spawnRate << ", income " << c.income);
        gm->currentSpawnRate = c.spawnRate;
        gm->currentIncome = 1000.0f;  // changed during the flight: the arrival decides
        gm->money = 0.0f;
        GameObject* pickup = engine->GetPool().Spawn(
            "Cash", CounterPoint() + glm::vec3(0.0f, 0.5f, 0.0f), NoRotation);
        ASSERT_NE(pickup, nullptr);
        // A kinematic body is not moved by gravity or by the push, so the pickup is still beside
        // the counter when its fall time ends and the flight is short.
        pickup->GetComponent<Rigidbody>()->isKinematic = true;  // stays by the counter
        Run(1.0f);
        // Changed one second in, while the pickup is still in its three seconds of falling. Had
        // the worth been fixed at spawn, the first case would pay 10 * 1000 / 2 = 5000 instead of
        // 35.
        gm->currentIncome = c.income;
        Run(4.0f);
        EXPECT_FALSE(pickup->IsActiveSelf());
        EXPECT_EQ(gm->money, c.paid);
    }
}

// Checks the flight by distance alone. The flight starts at 3 s, so at 6.85 s the pickup has flown
// 3.85 units and is 1.15 from the corner, not yet paid. At 7.05 s it is 0.95 away, inside the one
// unit that counts as arrival, and pays 35.
TEST_F(SpecialDropletScene, PickupFallsFreelyForThreeSecondsThenFliesKinematicallyAtItsSuckSpeed) {
    // No body: the pickup stays where it was spawned until it starts its flight.
    engine->GetPool().RegisterTemplate("BarePickup", [](Scene& scene) -> GameObject& {
        GameObject& root = scene.CreateObject("BarePickup");
        root.AddComponent<Cash>().suckSpeed = 1.0f;
        return root;
    });
    GameObject* pickup = engine->GetPool().Spawn(
        "BarePickup", CounterPoint() + glm::vec3(-5.0f, 0.0f, 0.0f), NoRotation);
    ASSERT_NE(pickup, nullptr);
    Run(2.9f);
    EXPECT_NEAR(glm::length(pickup->transform.GetPosition() - CounterPoint()), 5.0f, 1e-3f);
    // Five units at one unit per second: within one unit of the corner four seconds later.
    Run(3.95f);
    EXPECT_TRUE(pickup->IsActiveSelf());
    EXPECT_EQ(gm->money, 0.0f);
    Run(0.2f);
    EXPECT_FALSE(pickup->IsActiveSelf());
    EXPECT_EQ(gm->money, 35.0f);
}

TEST_F(SpecialDropletScene, PickupsAreFlungInScatteredDirectionsAndTurnKinematicAtThreeSeconds) {
    std::vector<GameObject*> pickups;
    for (int i = 0; i < 30; ++i) {
        pickups.push_back(engine->GetPool().Spawn("Cash", {0.0f, 5.0f, 8.0f}, NoRotation));
    }
    Run(0.1f);
    // Summing unit vectors, each divided by 30, gives a length of 1 if all pickups fly the same
    // way and close to 0 if they spread evenly. The limit of 0.5 leaves room for chance.
    glm::vec3 meanDirection{0.0f};
    for (GameObject* pickup : pickups) {
        const Rigidbody& body = *pickup->GetComponent<Rigidbody>();
        EXPECT_FALSE(body.isKinematic);
        // A push of 300 to 747 for one 0.02 s step gives 6 to 15 units per second, before gravity.
        const glm::vec3 push = body.velocity - glm::vec3(0.0f, -9.81f * 0.1f, 0.0f);
        EXPECT_GT(glm::length(push), 5.0f);
        EXPECT_LT(glm::length(push), 16.0f);
        meanDirection += glm::normalize(push) / 30.0f;
    }
    EXPECT_LT(glm::length(meanDirection), 0.5f) << "thirty pickups should scatter every way";

    // Brings the age of the pickups to 2.95 s, just short of the change; the next 0.1 s carries
    // them past it to 3.05 s.
    Run(2.85f);
    EXPECT_FALSE(pickups.front()->GetComponent<Rigidbody>()->isKinematic);
    Run(0.1f);
    for (GameObject* pickup : pickups) {
        EXPECT_TRUE(pickup->GetComponent<Rigidbody>()->isKinematic);
    }
}

// Unlike the golden droplet these two have no pop to play out: the reward returns them to the pool
// within the call, so the checks follow without a step in between.
TEST_F(SpecialDropletScene, BigAndSpeedDropletsLeaveTheRunAtOnceWhenRewarded) {
    for (const char* name : {"ChubbyBoyRV", "SpeedBoyRV"}) {
        SCOPED_TRACE(name);
        WaterDroplet& droplet = SpawnRunning(name);
        BonusDroplet& part = *droplet.GetGameObject().GetComponent<BonusDroplet>();
        Run(0.2f);
        part.DropletRewarded();
        EXPECT_FALSE(droplet.GetGameObject().IsActiveSelf());
        EXPECT_FALSE(engine->GetPool().IsSpawned(droplet.GetGameObject()));
    }
}

TEST_F(SpecialDropletScene, RewardedSpecialDropletsTakeThemselvesOffTheStageGrass) {
    GameObject& stageObject = engine->GetScene().CreateObject("Stage");
    Stage& stage = stageObject.AddComponent<Stage>();
    GrassPhysics& grass = stageObject.AddComponent<GrassPhysics>();
    stage.grassPhysics = &grass;
    // The stage must be active before a droplet starts its path, because that is how the droplet
    // finds the grass to register with.
    gm->activeStage = &stage;
    struct Case {
        const char* name;
        float leavesAfter;  // seconds from the reward until it is off the grass
    };
    const float goldenPop = GoldenBoy::PopDelaySeconds + GoldenBoy::ShrinkSeconds;
    for (const Case c :
         {Case{"ChubbyBoyRV", 0.0f}, Case{"SpeedBoyRV", 0.0f}, Case{GoldenName, goldenPop}}) {
        SCOPED_TRACE(c.name);
        WaterDroplet& droplet = SpawnRunning(c.name);
        Run(0.2f);
        ASSERT_TRUE(grass.IsRegistered(droplet.grassActor));
        droplet.GetGameObject().GetComponent<BonusDroplet>()->DropletRewarded();
        if (c.leavesAfter > 0.0f) {
            // The golden droplet is checked 0.1 s before the end of its shrink and again 0.1 s
            // after it, which leaves several frames of slack on either side.
            Run(c.leavesAfter - 0.1f);
            EXPECT_TRUE(grass.IsRegistered(droplet.grassActor)) << "still popping where it stands";
            Run(0.2f);
        }
        EXPECT_FALSE(grass.IsRegistered(droplet.grassActor));
        EXPECT_FALSE(engine->GetPool().IsSpawned(droplet.GetGameObject()));
    }
    // The manager only borrows the stage, so the pointer is cleared before the scene is torn down.
    gm->activeStage = nullptr;
}

TEST_F(SpecialDropletScene, TemplatesCarryThePartOfTheirKind) {
    struct Case {
        const char* name;
        BonusDropletType type;
        bool isGolden;
    };
    const Case cases[] = {{GoldenName, BonusDropletType::GoldenDroplet, true},
                          {"ChubbyBoyRV", BonusDropletType::BigDroplet, false},
                          {"SpeedBoyRV", BonusDropletType::DoubleSpeedDroplet, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = engine->GetPool().Spawn(c.name, {0.0f, 0.0f, 8.0f}, NoRotation);
        ASSERT_NE(object, nullptr);
        const BonusDroplet* part = object->GetComponent<BonusDroplet>();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->bonusDropletType, c.type);
        // The general part is found through its base type on all three templates, while the golden
        // one must be present on the golden template alone.
        EXPECT_EQ(object->GetComponent<GoldenBoy>() != nullptr, c.isGolden);
        EXPECT_NE(object->GetComponent<WaterDroplet>(), nullptr);
    }
}

// A change of the tap boost reaches running droplets through this event. Both changes fall within
// the first second after the reward, before the burst, so the droplet must still stand where it
// stopped; at normal pace it would have gone about 2 units in half a second.
TEST_F(SpecialDropletScene, TapBoostChangesDoNotRestartAPoppingGoldenDroplet) {
    WaterDroplet& droplet = SpawnRunning(GoldenName);
    Run(0.3f);
    droplet.GetGameObject().GetComponent<GoldenBoy>()->DropletRewarded();
    const float stoppedAt = droplet.distanceTravelled;
    // The boost from the tap that offered the ad lapses, then the player taps again.
    GameplayManager::OnDoubleSpeedChanged.Raise(1.0f);
    Run(0.5f);
    GameplayManager::OnDoubleSpeedChanged.Raise(1.75f);
    Run(0.5f);
    EXPECT_EQ(droplet.speedMultiplier, 0.0f);
    EXPECT_FLOAT_EQ(droplet.distanceTravelled, stoppedAt);
}

TEST_F(SpecialDropletScene, GoldenDropletRewardedTwiceBurstsOnce) {
    WaterDroplet& droplet = SpawnRunning(GoldenName);
    GoldenBoy& golden = *droplet.GetGameObject().GetComponent<GoldenBoy>();
    golden.DropletRewarded();
    Run(0.5f);
    golden.DropletRewarded();
    // Ends 2.5 s after the first reward. A second pop started at 0.5 s would have finished at
    // about 2.42 s, so a doubled burst or shower would show here, while the first pickups are
    // still falling.
    Run(2.0f);
    EXPECT_EQ(Spawned("GoldExplode"), 1u);
    EXPECT_EQ(Spawned("Cash"), 30u);
}

// A rewarded droplet still owes its shower when it returns to the pool early: the pop runs on
// without it, and the pickups appear where its mesh was left.
TEST_F(SpecialDropletScene, GoldenDropletThatLandsWhilePoppingStillShowersWhereItLanded) {
    WaterDroplet& droplet = SpawnRunning(GoldenName);
    droplet.GetGameObject().GetComponent<GoldenBoy>()->DropletRewarded();
    Run(0.5f);
    // It falls into the pool and goes back to it, as a landing in the water does.
    droplet.GetTransform().SetPosition({6.0f, -2.0f, 9.0f});
    engine->GetPool().Despawn(droplet.GetGameObject());
    const glm::vec3 landedAt = droplet.meshBoy->transform.GetPosition();
    // This makes 1.95 s since the reward, about 0.03 s after the shower. Even the fastest pickup,
    // at 15 units per second, has gone only about half a unit, so a limit of one unit tells the
    // landing place from the spot where the droplet was rewarded.
    Run(1.45f);  // the shower is out since a frame or two
    EXPECT_EQ(Spawned("GoldExplode"), 1u);
    EXPECT_EQ(Spawned("Cash"), 30u);
    for (GameObject* pickup : engine->GetPool().GetSpawned("Cash")) {
        EXPECT_LT(glm::length(pickup->transform.GetPosition() - landedAt), 1.0f);
    }
    EXPECT_FALSE(droplet.GetGameObject().IsActiveSelf());
}

// The counterpart of the landing test: once the same object is taken out again, the pending pop
// must be dropped, or the new droplet would burst and shrink in the middle of its run.
TEST_F(SpecialDropletScene, PopOfAnEarlierLifeDoesNotReachTheDropletTakenOutAgain) {
    WaterDroplet& first = SpawnRunning(GoldenName);
    GameObject& object = first.GetGameObject();
    object.GetComponent<GoldenBoy>()->DropletRewarded();
    Run(0.2f);
    engine->GetPool().Despawn(object);
    WaterDroplet& again = SpawnRunning(GoldenName);
    ASSERT_EQ(&again.GetGameObject(), &object) << "the pool hands out the same object";
    // Goes past the 1.92 s the old pop would have needed, yet the new droplet covers only about 10
    // of the road's 20 units and so is still running.
    Run(2.5f);
    EXPECT_EQ(Spawned("GoldExplode"), 0u);
    EXPECT_EQ(Spawned("Cash"), 0u);
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_GT(again.speedMultiplier, 0.0f);
    EXPECT_GT(again.meshBoy->transform.localScale.x, 0.5f);
}

// An offer belongs to the life in which the droplet was tapped. The pool reuses objects, so the
// part that gets the late reward now sits on a different droplet and must ignore it: no stop, no
// shower and no return to the pool.
TEST_F(SpecialDropletScene, LateRewardLeavesAloneTheDropletThatCameOutOfThePoolSinceTheTap) {
    for (const char* name : {"ChubbyBoyRV", "SpeedBoyRV", GoldenName}) {
        SCOPED_TRACE(name);
        WaterDroplet& tapped = SpawnRunning(name);
        GameObject& object = tapped.GetGameObject();
        BonusDroplet& part = *object.GetComponent<BonusDroplet>();
        part.OnTapped();                    // no video: the offer waits
        engine->GetPool().Despawn(object);  // the droplet lands meanwhile
        SpawnRunning(name);                 // and comes out again as a new droplet
        part.DropletRewarded();             // a later video pays the old offer
        Run(2.5f);
        EXPECT_TRUE(object.IsActiveSelf());
        EXPECT_GT(tapped.speedMultiplier, 0.0f);
        EXPECT_EQ(Spawned("Cash"), 0u);
        engine->GetPool().Despawn(object);
    }
}

TEST_F(SpecialDropletScene, TapOnASpecialDropletOffersItsRewardUnlessTheWorldMenuIsOpen) {
    struct Case {
        const char* name;
        bool isMenuOpen;
        AdRewardType expected;
    };
    const Case cases[] = {
        {GoldenName, false, AdRewardType::GoldenDroplet},
        {"ChubbyBoyRV", false, AdRewardType::BigDroplet},
        {"SpeedBoyRV", false, AdRewardType::DoubleSpeedDroplet},
        {GoldenName, true, AdRewardType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.isMenuOpen ? ", menu open" : ""));
        UIManager& ui = *UIManager::Instance;
        // The interface keeps the last offer, so it is cleared for each case; otherwise the menu
        // case would see the one left by the golden droplet.
        ui.adRewardType = AdRewardType::None;
        ui.tempBonusDroplet = nullptr;
        WorldMenu::Instance->worldObject->SetActive(c.isMenuOpen);
        WaterDroplet& droplet = SpawnRunning(c.name);
        // Holds the droplet still, so that its collider stays under the finger through the frames
        // of the press and the release.
        droplet.speedMultiplier = 0.0f;
        const Collider& collider = *droplet.GetGameObject().GetComponent<Collider>();
        const glm::vec3 screen = camera->WorldToScreenPoint(collider.GetWorldShape().center);
        Input::PressFinger(1, {screen.x, screen.y});
        Run(Frame);
        Input::ReleaseFinger(1);
        Run(Frame);
        EXPECT_EQ(ui.adRewardType, c.expected);
        EXPECT_EQ(ui.tempBonusDroplet,
                  c.isMenuOpen ? nullptr : droplet.GetGameObject().GetComponent<BonusDroplet>());
        // Taken off the road so that the next case has only its own droplet under the finger.
        engine->GetPool().Despawn(droplet.GetGameObject());
    }
}

TEST_F(SpecialDropletScene, PoppingGoldenDropletOffersNoSecondVideo) {
    WaterDroplet& droplet = SpawnRunning(GoldenName);
    GoldenBoy& golden = *droplet.GetGameObject().GetComponent<GoldenBoy>();
    golden.DropletRewarded();
    // Cleared after the reward, so that anything found below can only come from the tap. The tap
    // is called directly, without going through the finger or the menu check.
    UIManager::Instance->adRewardType = AdRewardType::None;
    golden.OnTapped();
    EXPECT_EQ(UIManager::Instance->adRewardType, AdRewardType::None);
}

}  // namespace

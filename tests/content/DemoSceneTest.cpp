/*
 * Builds the demo scene in a new engine for each test and drives it in fixed steps of 1/60 s, so
 * that a count of frames stands for a stretch of time. The fixture registers the pool's templates,
 * loads the scene and keeps the spawner found on DemoDirector. The tests then set or call that
 * spawner, step the engine, and read the outcome from the engine's object pool and from
 * DemoPool::Instance.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/DemoDroplet.h"
#include "content/DemoPool.h"
#include "content/DemoScene.h"
#include "content/DemoSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/path/PathCreator.h"
#include "platform/pool/ObjectPool.h"

namespace {

constexpr float Step = 1.0f / 60.0f;

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine = std::make_unique<Engine>();
        // The templates go in before the scene is built, so that a droplet can be spawned by name
        // from the first step on.
        DemoScene::RegisterTemplates(engine->GetPool());
        engine->LoadScene(DemoScene::Build);
        spawner = engine->GetScene().Find("DemoDirector")->GetComponent<DemoSpawner>();
    }
    void TearDown() override { engine.reset(); }

    std::unique_ptr<Engine> engine;
    DemoSpawner* spawner = nullptr;
};

}  // namespace

TEST_F(DemoSceneTest, EveryDropletThatJumpsLandsInTheWater) {
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->paths.size(), 2u);
    float lowest = 1e9f;
    int jumpsSeen = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine->Step(Step);
        for (GameObject* d : engine->GetPool().GetSpawned(DemoScene::DropletPoolName)) {
            // With no droplet ever out this would stay at 1e9 and pass the check on the lowest
            // height; a jumpsSeen above 0 rules that out.
            lowest = std::min(lowest, d->transform.GetPosition().y);
            // Counts droplets in the air per frame, not jumps: one droplet airborne for 30 frames
            // adds 30.
            jumpsSeen += d->GetComponent<DemoDroplet>()->IsJumping() ? 1 : 0;
        }
    }
    ASSERT_NE(DemoPool::Instance, nullptr);
    // One droplet a second on two paths of about 2 s and jumps of about 2 s: at least 15 landed,
    // and none fell past the pool's floor.
    EXPECT_GE(DemoPool::Instance->GetMoney(), 15.0f * 5.0f);
    EXPECT_GT(jumpsSeen, 0);
    EXPECT_GT(lowest, 0.0f);
    EXPECT_LE(engine->GetPool().CountSpawned(DemoScene::DropletPoolName), 6u);
    EXPECT_GT(DemoPool::Instance->GetFill(), 0.1f);
}

TEST_F(DemoSceneTest, EachPathEndIsWithinAJumpOfTheLandingPoint) {
    // The same flight the droplet takes: 10 up, gravity 9.81, at most 2.5 units/s across.
    for (PathCreator* path : spawner->paths) {
        const glm::vec3 end = path->GetPath().GetPointAtDistance(path->GetPath().GetLength(),
                                                                 EndOfPathInstruction::Stop);
        const glm::vec3 landing = spawner->landing->GetPosition();
        const float across = glm::length(glm::vec2(end.x - landing.x, end.z - landing.z));
        // Time until it comes back down to the landing height.
        const float drop = end.y - landing.y;
        // The later root of drop + 10t - 9.81t²/2 = 0. With both points level it is 20 / 9.81,
        // about 2.04 s, which at 2.5 units/s and the factor 0.8 allows about 4.1 units across.
        const float airTime = (10.0f + std::sqrt(100.0f + 2.0f * 9.81f * drop)) / 9.81f;
        EXPECT_LT(across, airTime * DemoDroplet::AirSteerSpeed * 0.8f);
    }
}

TEST_F(DemoSceneTest, KeepsACrowdOutForBenchmarks) {
    spawner->keepPopulation = 100;
    engine->Step(Step);
    EXPECT_EQ(engine->GetPool().CountSpawned(DemoScene::DropletPoolName), 100u);
    for (int frame = 0; frame < 60 * 5; ++frame) {
        engine->Step(Step);
    }
    EXPECT_EQ(engine->GetPool().CountSpawned(DemoScene::DropletPoolName), 100u);
    // Money comes from landings, so the steady 100 was held while droplets were finishing their
    // runs, not because nothing moved.
    EXPECT_GT(DemoPool::Instance->GetMoney(), 0.0f);
}

TEST_F(DemoSceneTest, TheBoostButtonSpeedsTheRunForAWhile) {
    spawner->Boost(1.0f);
    EXPECT_FLOAT_EQ(spawner->speedMultiplier, 1.75f);
    // 70 frames are about 1.17 s, so the boost of 1 s has run out with some frames to spare.
    for (int frame = 0; frame < 70; ++frame) {
        engine->Step(Step);
    }
    EXPECT_FLOAT_EQ(spawner->speedMultiplier, 1.0f);
}

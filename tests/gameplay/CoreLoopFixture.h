// The smallest game that shows the core loop: an engine, an in-memory save store that outlives
// relaunches, the game scene with the test stage, stepped in 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/PersistentObject.h"
#include "content/GameScene.h"
#include "gameplay/TestStage.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/pool/ObjectPool.h"
#include "platform/save/SaveStore.h"
#include "shop/ShopManager.h"
#include "ui/UIManager.h"
#include "upgrades/UpgradeManager.h"

class CoreLoopFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    // "S3", "Clip0": built by appending, which GCC 12 at -O3 does not mistake for an overlapping
    // copy as it does a literal + string.
    static std::string Numbered(const char* prefix, int i) {
        std::string name = prefix;
        name += std::to_string(i);
        return name;
    }

    // Stage goals 40, 80, 120, ... and rewards 100, 200, ...; three bonus stages.
    static GameScene::Config MakeConfig(int stageCount = 10, int bonusCount = 3) {
        GameScene::Config config;
        for (int i = 0; i < stageCount; ++i) {
            StageData data;
            data.name = Numbered("S", i);
            data.waterLevelGoal = 40.0f * static_cast<float>(i + 1);
            data.levelReward = 100.0f * static_cast<float>(i + 1);
            data.levelCompleteDelay = 1.0f;
            config.stages.push_back(TestStage::Make(data));
        }
        for (int i = 0; i < bonusCount; ++i) {
            StageData data;
            data.name = Numbered("B", i);
            data.isBonusStage = true;
            data.levelCompleteDelay = 1.0f;
            data.bonusStageVideoClip = Numbered("Clip", i);
            config.bonusStages.push_back(TestStage::Make(data));
        }
        config.dropletTemplates = {"DropletBoy"};
        config.gameplay.maxDoubleMoneyTime = 30.0f;
        // One droplet every 2 s at level 0, size 1, income 1, the worked price factor 10.
        config.upgrades = {30.0f, 6.0f, 1.0f, 1.0f, 1.0f, 1.0f, 10.0f, {}};
        return config;
    }

    void SetUp() override {
        Random::Seed(7);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        store = std::make_unique<SaveStore>("");
        SaveStore::SetCurrent(store.get());
        config = MakeConfig();
    }

    void TearDown() override {
        engine.reset();
        SaveStore::SetCurrent(nullptr);
        store.reset();
        WallClock::Reset();
        Time::Reset();
        Input::Reset();
    }

    // Builds the scene on the current save store and runs the first frame (every Start).
    void Launch() {
        Time::Reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        const GameScene::Config built = config;
        engine->LoadScene([built](Scene& scene) { GameScene::Build(scene, built); });
        engine->SendFocus(true);
        Frames(1);
    }

    // The player quits (every owner saves) and launches again on the same store.
    void Relaunch(double awaySeconds = 0.0) {
        engine->SendQuit();
        engine.reset();
        WallClock::Advance(awaySeconds);
        Launch();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Step(Frame);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A touch at a screen point (pixels from the bottom left) that begins now and ends next frame.
    void Tap(glm::vec2 point = {270.0f, 480.0f}) {
        Input::PressFinger(nextFinger, point);
        Frames(1);
        Input::ReleaseFinger(nextFinger++);
        Frames(1);
    }

    // Runs until the stage is complete, at most `limit` seconds.
    bool PlayUntilComplete(float limit = 600.0f) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && !gm().isLevelComplete; ++i) {
            Frames(1);
        }
        return gm().isLevelComplete;
    }

    // The pool of the running stage never fills: long tests watch the timers, not the goal.
    void KeepPoolFromFilling() { gm().activeStage->waterLevelGoal = 1.0e6f; }

    // Saves values in the store as an earlier run would have left them.
    void SaveGameplay(int stageNum, float waterLevel = 0.0f, int numDoubleMoneyShown = 0) {
        store->SaveInt("currentStageNum", stageNum);
        store->SaveFloat("currentWaterLevel", waterLevel);
        store->SaveInt("numDoubleMoneyShown", numDoubleMoneyShown);
    }

    std::size_t ActiveDroplets() const {
        std::size_t count = 0;
        for (const auto& object : engine->GetScene().GetObjects()) {
            const WaterDroplet* droplet = object->GetComponent<WaterDroplet>();
            count += droplet != nullptr && droplet->IsActiveAndEnabled() ? 1 : 0;
        }
        return count;
    }

    std::vector<WaterDroplet*> Droplets() const {
        std::vector<WaterDroplet*> found;
        for (const auto& object : engine->GetScene().GetObjects()) {
            WaterDroplet* droplet = object->GetComponent<WaterDroplet>();
            if (droplet != nullptr && droplet->IsActiveAndEnabled()) {
                found.push_back(droplet);
            }
        }
        return found;
    }

    GameplayManager& gm() { return *GameplayManager::Instance; }
    UpgradeManager& um() { return *UpgradeManager::Instance; }
    UIManager& ui() { return *UIManager::Instance; }
    ShopManager& shop() { return *ShopManager::Instance; }

    std::unique_ptr<SaveStore> store;
    std::unique_ptr<Engine> engine;
    GameScene::Config config;
    int nextFinger = 1;
};

// A fixture for tests that look at the stages through their own cameras: every stage of the
// catalogue (normal ones, then bonus ones) can be built alone, with no game scene around it, on a
// screen of the size the test gives, its camera the gameplay's main one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/DropletTemplates.h"
#include "content/StageCatalog.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderSettings.h"

class LoneStageTest : public ::testing::Test {
protected:
    LoneStageTest(int screenWidth, int screenHeight)
        : screenWidth(screenWidth), screenHeight(screenHeight) {}

    void SetUp() override {
        Time::Reset();
        Screen::width = screenWidth;
        Screen::height = screenHeight;
        GameplayManager::Instance = &gm;
        templates = StageCatalog::NormalStages();
        for (const StageTemplate& stage : StageCatalog::BonusStages()) {
            templates.push_back(stage);
        }
    }
    void TearDown() override {
        engine.reset();
        GameplayManager::Instance = nullptr;
        RenderSettings::Reset();
        Time::Reset();
    }

    // What the stage's objects may spawn; the droplets' templates unless a test needs more.
    virtual void RegisterTemplates(ObjectPool& pool) { DropletTemplates::Register(pool); }

    // Builds the stage alone in a new engine (the one before goes) and makes its camera the main.
    Stage& Load(const StageTemplate& stage) {
        engine.reset();
        engine = std::make_unique<Engine>();
        RegisterTemplates(engine->GetPool());
        GameObject* built = nullptr;
        engine->LoadScene([&](Scene& scene) {
            built =
                &scene.Instantiate(stage.build, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        });
        Stage* loaded = built->GetComponent<Stage>();
        gm.mainCam = loaded->stageCam;
        return *loaded;
    }

    GameplayManager gm;
    std::vector<StageTemplate> templates;
    std::unique_ptr<Engine> engine;

private:
    int screenWidth;
    int screenHeight;
};

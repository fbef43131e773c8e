// The game's scene built headless on a 540x960 screen with an in-memory save, the same canvas the
// offscreen screenshots are drawn on, so a test can ask where a widget lies in the picture.
// `prepare` may fill the save before the scene is built.
#pragma once

#include <functional>
#include <memory>

#include "content/GameScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/save/SaveStore.h"

class MeasuredGameScene {
public:
    explicit MeasuredGameScene(const std::function<void(SaveStore&)>& prepare = {}) {
        Screen::width = 540;
        Screen::height = 960;
        Time::Reset();
        Input::Reset();
        SaveStore::SetCurrent(&store);
        if (prepare) {
            prepare(store);
        }
        engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        const GameScene::Config config = GameScene::DefaultConfig();
        engine->LoadScene([config](Scene& scene) { GameScene::Build(scene, config); });
        engine->Step(1.0f / 60.0f);
    }
    ~MeasuredGameScene() {
        engine.reset();
        SaveStore::SetCurrent(nullptr);
    }
    MeasuredGameScene(const MeasuredGameScene&) = delete;
    MeasuredGameScene& operator=(const MeasuredGameScene&) = delete;

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(1.0f / 60.0f);
        }
    }
    Scene& GetScene() { return engine->GetScene(); }

private:
    SaveStore store{""};
    std::unique_ptr<Engine> engine;
};

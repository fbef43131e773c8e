// A bare engine for the props: one scene built by the test, a gameplay manager that is not part
// of it (its start-up is not wanted here), and 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "gameplay/GameplayManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/LocalClock.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"

class PropsTestScene : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override {
        Time::Reset();
        Input::Reset();
        LocalClock::Reset();
        WallClock::Reset();
        GameplayManager::Instance = &gm;
    }
    void TearDown() override {
        GameplayManager::Instance = nullptr;
        LocalClock::Reset();
        WallClock::Reset();
        Time::Reset();
    }
    void Build(const std::function<void(Scene&)>& builder) { engine.LoadScene(builder); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(Frame);
        }
    }
    // Clicks the on-screen debug controls at a point (pixels from the top left) in the next frame.
    void ClickDebug(glm::vec2 point) {
        engine.GetDebugGui().SetVisible(true);
        engine.GetDebugGui().SetClick(true, point);
        Run(1);
    }

    GameplayManager gm;
    Engine engine;
};

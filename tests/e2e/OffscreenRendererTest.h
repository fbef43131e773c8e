// A test that draws into a hidden window of its own: a renderer on it with the game's assets, the
// screen the window's size, the clock reset and an engine with no scene yet. A test whose SetUp
// adds to this one's returns when it was skipped (no GL) or failed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"

template <int Width, int Height>
class OffscreenRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.IsReady()) {
            GTEST_SKIP() << gl.Error();
        }
        std::string error;
        ASSERT_TRUE(OffscreenGlWindow::InitializeRenderer(renderer, error)) << error;
        Screen::width = Width;
        Screen::height = Height;
        Time::Reset();
        engine = std::make_unique<Engine>();
    }
    void TearDown() override { engine.reset(); }
    bool IsReadyToDraw() const { return !IsSkipped() && !HasFatalFailure(); }

    // The whole window as drawn last, RGBA from the bottom row up.
    std::vector<std::uint8_t> ReadPicture() {
        std::vector<std::uint8_t> picture;
        EXPECT_TRUE(renderer.ReadPixels(0, 0, Width, Height, picture));
        return picture;
    }

    OffscreenGlWindow gl{Width, Height};
    Renderer renderer;
    std::unique_ptr<Engine> engine;
};

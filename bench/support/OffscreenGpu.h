// One hidden window with a GL 3.3 core context and the game's renderer at the phone-shaped
// 540x960, for a drawing benchmark's whole run. Sets SDL_VIDEODRIVER=offscreen when it is unset.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "OffscreenGlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/Renderer.h"

struct OffscreenGpu {
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    OffscreenGlWindow window{Width, Height};
    Renderer renderer;
    bool isReady = false;

    OffscreenGpu() {
        std::string error = window.Error();
        isReady = window.IsReady() && OffscreenGlWindow::InitializeRenderer(renderer, error);
        if (!isReady) {
            std::fprintf(stderr, "no renderer: %s\n", error.c_str());
        }
        Screen::width = Width;
        Screen::height = Height;
    }
    OffscreenGpu(const OffscreenGpu&) = delete;
    OffscreenGpu& operator=(const OffscreenGpu&) = delete;

    // Draws the frame as the desktop does and waits until it is finished (reading a pixel back);
    // with `picture`, reads the whole frame into it.
    void Draw(Engine& engine, std::vector<std::uint8_t>* picture = nullptr) {
        DrawGameFrame(renderer, engine.GetScene(), Width, Height);
        std::vector<std::uint8_t> pixel;
        if (picture != nullptr) {
            renderer.ReadPixels(0, 0, Width, Height, *picture);
        } else {
            renderer.ReadPixels(0, 0, 1, 1, pixel);
        }
    }
};

// The run's one harness of type G (OffscreenGpu or one built on it), made on first use; null, with
// the benchmark skipped, where no GL context could be had.
template <class G = OffscreenGpu>
G* ReadyGpu(benchmark::State& state) {
    static G gpu;
    if (!gpu.isReady) {
        state.SkipWithError("no offscreen GL context");
        return nullptr;
    }
    return &gpu;
}

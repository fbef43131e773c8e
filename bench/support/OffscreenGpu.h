// One hidden window with a GL 3.3 core context and the game's renderer at the phone-shaped
// 540x960, for a drawing benchmark's whole run. Sets SDL_VIDEODRIVER=offscreen when it is unset.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/UiSystem.h"

struct OffscreenGpu {
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Renderer renderer;
    bool isReady = false;

    OffscreenGpu() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "no video: %s\n", SDL_GetError());
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window =
            SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
        std::string error;
        isReady = context != nullptr &&
                  renderer.Initialize([](const char* name) { return SDL_GL_GetProcAddress(name); },
                                      PLINKWELL_ASSET_DIR, error);
        if (!isReady) {
            std::fprintf(stderr, "no renderer: %s %s\n", SDL_GetError(), error.c_str());
        }
        Screen::width = Width;
        Screen::height = Height;
    }
    ~OffscreenGpu() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
    OffscreenGpu(const OffscreenGpu&) = delete;
    OffscreenGpu& operator=(const OffscreenGpu&) = delete;

    // Draws the frame as the desktop does and waits until it is finished (reading a pixel back);
    // with `picture`, reads the whole frame into it.
    void Draw(Engine& engine, std::vector<std::uint8_t>* picture = nullptr) {
        std::vector<UiDrawItem> items;
        UiSystem::Get().CollectDrawList(engine.GetScene(), items);
        VectorDrawList overlay;
        UiPainter::AppendUi(items, overlay);
        Renderer::Frame frame;
        frame.drawableWidth = frame.viewportWidth = Width;
        frame.drawableHeight = frame.viewportHeight = Height;
        frame.time = static_cast<float>(Time::unscaledTime);
        renderer.RenderFrame(engine.GetScene(), overlay, frame);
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

// Start-up of a window, offscreen: a new GL context, the session with its renderer (the shaders
// built) and the first frame drawn and read back, so that the driver has finished it; against
// the same launch without drawing, measured in the same run. The shader programs kept from an
// earlier launch are used (a player's every launch but the first), or the cache starts empty
// (the first launch, which also writes it). Needs an offscreen GL context:
// SDL_VIDEODRIVER=offscreen (set here when unset).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessBackends.h"
#include "platform/audio/AudioManager.h"
#include "platform/host/PlatformBackends.h"

namespace {

constexpr int Width = 540;
constexpr int Height = 960;

enum class Cache { Kept, Empty };

void Launch(benchmark::State& state, bool isDrawn, Cache cache = Cache::Kept) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const ScratchDir scratch("plinkwell-bench-render-startup");
    const std::filesystem::path dir = scratch / "data";
    const std::filesystem::path cacheDir = scratch / "cache";
    CommandLine options;
    options.dataDir = dir.string();
    if (isDrawn && SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        if (cache == Cache::Empty) {
            std::filesystem::remove_all(cacheDir);
        }
        auto audio = std::make_unique<AudioManager>();
        AudioManager::SetCurrent(audio.get());
        state.ResumeTiming();
        SDL_Window* window = nullptr;
        SDL_GLContext context = nullptr;
        PlatformBackends backends = HeadlessBackends::Make(options);
        if (isDrawn) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            window = SDL_CreateWindow("bench", 0, 0, Width, Height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
            if (context == nullptr) {
                state.SkipWithError("no offscreen GL context");
                break;
            }
            backends.glLoader = [](const char* name) { return SDL_GL_GetProcAddress(name); };
            backends.drawableWidth = Width;
            backends.drawableHeight = Height;
            backends.assetDir = PLINKWELL_ASSET_DIR;
            backends.cacheDir = cacheDir.string();
        }
        {
            GameSession session(options, std::move(backends));
            session.Frame(GameSession::HeadlessStep);
            std::vector<std::uint8_t> pixels;
            session.ReadView(pixels);
            state.PauseTiming();
        }
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
            SDL_DestroyWindow(window);
        }
        AudioManager::SetCurrent(nullptr);
        state.ResumeTiming();
    }
    if (isDrawn) {
        SDL_Quit();
    }
}

void BM_LaunchToFirstFrameOffscreen(benchmark::State& state) {
    Launch(state, true);
    state.SetLabel("vs BM_LaunchToFirstFrameUndrawn");
}
BENCHMARK(BM_LaunchToFirstFrameOffscreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LaunchToFirstFrameOffscreenEmptyCache(benchmark::State& state) {
    Launch(state, true, Cache::Empty);
    state.SetLabel("vs BM_LaunchToFirstFrameOffscreen");
}
BENCHMARK(BM_LaunchToFirstFrameOffscreenEmptyCache)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LaunchToFirstFrameUndrawn(benchmark::State& state) {
    Launch(state, false);
}
BENCHMARK(BM_LaunchToFirstFrameUndrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

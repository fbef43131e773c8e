// What drawing one frame of play costs at the phone-shaped 540x960: shaded fragments per pixel
// (counted by the driver's pipeline-statistics query, where it has one) and the time to draw,
// for a normal frame (the first stage after ten seconds of the game's own spawning) and a busy
// one (178 droplets out). Compare the fragments with the budget: 2.5 a pixel normal, 4 busy.
// Needs an offscreen GL context: SDL_VIDEODRIVER=offscreen (set here when unset). For the
// software renderer's figure on two cores run it with LP_NUM_THREADS=2.
// PLINKWELL_FILL_PICTURES=DIR also writes the measured frames to DIR/normal.png and busy.png.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <GL/glcorearb.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PlayRig.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/UiSystem.h"
#include "support/OffscreenGpu.h"

namespace {

constexpr int Width = OffscreenGpu::Width;
constexpr int Height = OffscreenGpu::Height;
constexpr int BusyDroplets = 178;

// The offscreen renderer, and the fragment-shader counter when the driver has the
// pipeline-statistics query.
struct Gpu : OffscreenGpu {
    PFNGLGENQUERIESPROC genQueries = nullptr;
    PFNGLBEGINQUERYPROC beginQuery = nullptr;
    PFNGLENDQUERYPROC endQuery = nullptr;
    PFNGLGETQUERYOBJECTUI64VPROC getQueryResult = nullptr;
    GLuint query = 0;

    Gpu() {
        if (!isReady) {
            return;
        }
        std::fprintf(stderr, "%s\n", renderer.Describe().c_str());
        if (SDL_GL_ExtensionSupported("GL_ARB_pipeline_statistics_query") == SDL_TRUE) {
            genQueries =
                reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
            beginQuery =
                reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
            endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
            getQueryResult = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(
                SDL_GL_GetProcAddress("glGetQueryObjectui64v"));
        }
        if (genQueries != nullptr && beginQuery != nullptr && endQuery != nullptr &&
            getQueryResult != nullptr) {
            genQueries(1, &query);
        }
    }

    // Fragment-shader runs for one frame, or -1 without the query.
    double CountFragments(Engine& engine) {
        if (query == 0) {
            return -1.0;
        }
        beginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
        Draw(engine);
        endQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        GLuint64 count = 0;
        getQueryResult(query, GL_QUERY_RESULT, &count);
        return static_cast<double>(count);
    }
};

Gpu& GetGpu() {
    static Gpu gpu;
    return gpu;
}

void WritePicture(const std::vector<std::uint8_t>& rgba, const char* name) {
    const char* dir = std::getenv("PLINKWELL_FILL_PICTURES");
    if (dir == nullptr || rgba.size() != static_cast<std::size_t>(Width) * Height * 4) {
        return;
    }
    const std::string path = std::string(dir) + "/" + name + ".png";
    if (stbi_write_png(path.c_str(), Width, Height, 4, rgba.data(), Width * 4) == 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
}

// Plays to the frame, then draws it: fragments once, then the time of each further frame (one
// game step apart, so the water and the droplets move as in play).
void MeasureFrame(benchmark::State& state, bool isBusy) {
    Gpu& gpu = GetGpu();
    if (!gpu.isReady) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    PlayRig rig(0);
    if (isBusy) {
        rig.KeepCrowdSteady(BusyDroplets);
    } else {
        for (int i = 0; i < 600; ++i) {
            rig.Step();
        }
    }
    Engine& engine = rig.GetEngine();
    // The first draws upload meshes and fill caches.
    for (int i = 0; i < 3; ++i) {
        gpu.Draw(engine);
    }
    std::vector<std::uint8_t> picture;
    gpu.Draw(engine, &picture);
    WritePicture(picture, isBusy ? "busy" : "normal");
    const double fragments = gpu.CountFragments(engine);
    double drawMs = 0.0;
    long frames = 0;
    for (auto _ : state) {
        rig.Step();
        const auto start = std::chrono::steady_clock::now();
        gpu.Draw(engine);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        drawMs += std::chrono::duration<double, std::milli>(elapsed).count();
        ++frames;
    }
    state.counters["draw_ms"] = drawMs / static_cast<double>(std::max(frames, 1L));
    state.counters["droplets_out"] = rig.CountOut();
    if (fragments >= 0.0) {
        state.counters["fragments_per_pixel"] = fragments / (static_cast<double>(Width) * Height);
        state.counters["fragments_vs_budget_ratio"] =
            fragments / (static_cast<double>(Width) * Height) / (isBusy ? 4.0 : 2.5);
    }
}

void BM_DrawNormalFrame(benchmark::State& state) {
    MeasureFrame(state, false);
}
BENCHMARK(BM_DrawNormalFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_DrawBusyFrame(benchmark::State& state) {
    MeasureFrame(state, true);
    state.SetLabel("vs BM_DrawNormalFrame");
}
BENCHMARK(BM_DrawBusyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// What the bending grass costs to draw: whole frames (scene and interface) of the grassy stages,
// rendered offscreen at the phone-shaped 540x960 with droplets running, with the stage's grass
// shown and hidden in turn, timed in wall-clock time up to a finished frame (the GL driver may
// work on other threads). Prints each stage's ratio with grass to without, measured in the same
// run.
// Needs an offscreen GL context: SDL_VIDEODRIVER=offscreen (set here when unset).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/StageCatalog.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/grass/GrassPhysics.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/UiSystem.h"
#include "support/OffscreenGpu.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int Width = OffscreenGpu::Width;
constexpr int Height = OffscreenGpu::Height;

using Gpu = OffscreenGpu;

// The game on one stage, upgrades at level 10 so plenty of droplets run; the pool never fills.
class Game {
public:
    explicit Game(int stageNum) : store(std::make_unique<SaveStore>("")) {
        Random::Seed(1);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        SaveStore::SetCurrent(store.get());
        store->SaveInt("currentStageNum", stageNum);
        store->SaveInt("currentSpawnRateLevel", 10);
        store->SaveBool("hasCompletedTutorial", true);
        Time::Reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        engine->LoadScene(
            [](Scene& scene) { GameScene::Build(scene, GameScene::DefaultConfig()); });
        engine->SendFocus(true);
        engine->Step(Frame);
        GameplayManager::Instance->activeStage->waterLevelGoal = 1.0e9f;
        for (int i = 0; i < 480; ++i) {  // eight seconds in: the tracks are busy
            engine->Step(Frame);
        }
    }
    ~Game() {
        engine.reset();
        SaveStore::SetCurrent(nullptr);
        WallClock::Reset();
    }
    Engine& GetEngine() { return *engine; }
    GrassPhysics* Grass() { return GameplayManager::Instance->activeStage->grassPhysics; }

private:
    std::unique_ptr<SaveStore> store;
    std::unique_ptr<Engine> engine;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Argument: the stage number. Each iteration plays a frame and draws it twice, once with the
// grass hidden and once shown, so a machine whose load changes during the run slows both alike.
void BM_RenderStageWithAndWithoutGrass(benchmark::State& state) {
    Gpu* const found = ReadyGpu<Gpu>(state);
    if (found == nullptr) {
        return;
    }
    Gpu& gpu = *found;
    Game game(static_cast<int>(state.range(0)));
    GrassPhysics* grass = game.Grass();
    if (grass == nullptr) {
        state.SkipWithError("this stage grows no grass");
        return;
    }
    GameObject& field = grass->GetGameObject();
    for (int i = 0; i < 10; ++i) {  // buffers uploaded, caches warm
        gpu.Draw(game.GetEngine());
    }
    std::array<glm::vec4, GrassPhysics::MaxActors> spheres{};
    int actors = 0;
    double without = 0.0, with = 0.0;
    for (auto _ : state) {
        game.GetEngine().Step(Frame);
        actors = std::max(actors, grass->GetActorSpheres(spheres));
        field.SetActive(false);
        auto start = std::chrono::steady_clock::now();
        gpu.Draw(game.GetEngine());
        without += Milliseconds(std::chrono::steady_clock::now() - start);
        field.SetActive(true);
        start = std::chrono::steady_clock::now();
        gpu.Draw(game.GetEngine());
        with += Milliseconds(std::chrono::steady_clock::now() - start);
    }
    // The share of the view the grass covers: what it adds to the fragments a phone shades.
    std::vector<std::uint8_t> bare, grown;
    field.SetActive(false);
    gpu.Draw(game.GetEngine(), &bare);
    field.SetActive(true);
    gpu.Draw(game.GetEngine(), &grown);
    std::size_t covered = 0;
    for (std::size_t i = 0; i + 3 < bare.size() && bare.size() == grown.size(); i += 4) {
        covered +=
            bare[i] != grown[i] || bare[i + 1] != grown[i + 1] || bare[i + 2] != grown[i + 2];
    }
    state.counters["view_share"] = static_cast<double>(covered) / (Width * Height);
    const double frames = static_cast<double>(state.iterations());
    state.counters["blades"] = static_cast<double>(grass->blades->size());
    state.counters["most_actors"] = actors;
    state.counters["ms_without"] = without / frames;
    state.counters["ms_with"] = with / frames;
    state.counters["ratio"] = with / std::max(without, 1e-9);
    std::printf(
        "stage %d: %.2f ms a frame without grass, %.2f ms with (%zu blades, %.1f%% of the view): "
        "x%.2f\n",
        static_cast<int>(state.range(0)), without / frames, with / frames, grass->blades->size(),
        100.0 * static_cast<double>(covered) / (Width * Height), with / std::max(without, 1e-9));
}
BENCHMARK(BM_RenderStageWithAndWithoutGrass)
    ->ArgName("stage")
    ->Arg(0)
    ->Arg(2)
    ->Arg(8)
    ->Arg(9)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

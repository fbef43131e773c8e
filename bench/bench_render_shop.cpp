// What the open shop costs: whole frames (the game's step and its drawing, scene and interface)
// at the phone-shaped 540x960, with the shop closed and open in turn, in phases of a second each,
// so a machine whose load changes during the run slows both alike. The open shop films its six
// live previews every frame. Prints the ratio of an open frame to a closed one, measured in the
// same run.
// Needs an offscreen GL context: SDL_VIDEODRIVER=offscreen (set here when unset).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/UiSystem.h"
#include "shop/ShopParent.h"
#include "support/OffscreenGpu.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

using Gpu = OffscreenGpu;

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_FrameWithTheShopClosedAndOpen(benchmark::State& state) {
    Gpu* const found = ReadyGpu<Gpu>(state);
    if (found == nullptr) {
        return;
    }
    Gpu& gpu = *found;
    SaveStore store("");
    Random::Seed(1);
    WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
    SaveStore::SetCurrent(&store);
    store.SaveBool("hasCompletedTutorial", true);
    Time::Reset();
    Input::Reset();
    {
        Engine engine;
        GameScene::RegisterTemplates(engine.GetPool());
        engine.LoadScene([](Scene& scene) { GameScene::Build(scene, GameScene::DefaultConfig()); });
        engine.SendFocus(true);
        engine.Step(Frame);
        GameplayManager::Instance->activeStage->waterLevelGoal = 1.0e9f;
        ShopParent* shop = engine.GetScene().Find("ShopCanvas")->GetComponent<ShopParent>();
        for (int i = 0; i < 240; ++i) {
            engine.Step(Frame);
        }
        constexpr int PhaseFrames = 60;
        double closed = 0.0, open = 0.0;
        long closedFrames = 0, openFrames = 0;
        for (auto _ : state) {
            // The shop shows its items whatever the ads say: the previews are what is measured.
            shop->ToggleShop();
            shop->availableShopGO->SetActive(true);
            shop->unavailableShopGO->SetActive(false);
            const bool isOpen = shop->IsShopOpen();
            for (int i = 0; i < PhaseFrames; ++i) {
                const auto start = std::chrono::steady_clock::now();
                engine.Step(Frame);
                gpu.Draw(engine);
                (isOpen ? open : closed) += Milliseconds(std::chrono::steady_clock::now() - start);
            }
            (isOpen ? openFrames : closedFrames) += PhaseFrames;
        }
        const double closedMs = closed / static_cast<double>(std::max(closedFrames, 1L));
        const double openMs = open / static_cast<double>(std::max(openFrames, 1L));
        state.counters["ms_closed"] = closedMs;
        state.counters["ms_open"] = openMs;
        state.counters["ratio"] = openMs / std::max(closedMs, 1e-9);
        std::printf("%.2f ms a frame with the shop closed, %.2f ms open: x%.2f\n", closedMs, openMs,
                    openMs / std::max(closedMs, 1e-9));
    }
    SaveStore::SetCurrent(nullptr);
    WallClock::Reset();
}
BENCHMARK(BM_FrameWithTheShopClosedAndOpen)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

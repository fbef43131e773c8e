// The core loop headless: how much game time one CPU second plays on the first stage with every
// upgrade at level 20, how a frame's cost grows with the droplets out (as a ratio to the empty
// scene, measured in the same run), and how long the first stage takes a player who taps now and
// then and buys the cheapest upgrade whenever it is affordable (the tuning target: about two
// minutes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "content/DropletTemplates.h"
#include "content/GameScene.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/path/PathCreator.h"
#include "platform/pool/ObjectPool.h"
#include "platform/save/SaveStore.h"
#include "upgrades/UpgradeManager.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// One game on an in-memory store, with the shipped tuning.
class Game {
public:
    explicit Game(int upgradeLevel) : store(std::make_unique<SaveStore>("")) {
        Random::Seed(1);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        SaveStore::SetCurrent(store.get());
        store->SaveInt("currentSpawnRateLevel", upgradeLevel);
        store->SaveInt("currentDropletSizeLevel", upgradeLevel);
        store->SaveInt("currentIncomeLevel", upgradeLevel);
        store->SaveBool("hasCompletedTutorial", true);
        Time::Reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        engine->LoadScene(
            [](Scene& scene) { GameScene::Build(scene, GameScene::DefaultConfig()); });
        engine->SendFocus(true);
        engine->Step(Frame);
    }
    ~Game() {
        engine.reset();
        SaveStore::SetCurrent(nullptr);
        WallClock::Reset();
    }

    void Step() { engine->Step(Frame); }
    GameplayManager& Gameplay() { return *GameplayManager::Instance; }
    Engine& GetEngine() { return *engine; }

private:
    std::unique_ptr<SaveStore> store;
    std::unique_ptr<Engine> engine;
};

// Game seconds per CPU second on stage 0 with all upgrades at level 20; the pool never fills.
void BM_CoreLoopStage0Level20(benchmark::State& state) {
    Game game(20);
    game.Gameplay().activeStage->waterLevelGoal = 1.0e9f;
    for (int i = 0; i < 600; ++i) {  // ten seconds in: the droplets' road is full
        game.Step();
    }
    long frames = 0;
    for (auto _ : state) {
        game.Step();
        ++frames;
    }
    std::size_t droplets = 0;
    for (const auto& object : game.GetEngine().GetScene().GetObjects()) {
        const WaterDroplet* droplet = object->GetComponent<WaterDroplet>();
        droplets += droplet != nullptr && droplet->IsActiveAndEnabled() ? 1 : 0;
    }
    state.counters["game_seconds"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    state.counters["droplets_out"] = static_cast<double>(droplets);
    state.counters["spawn_interval_s"] = game.Gameplay().currentSpawnRate;
}
BENCHMARK(BM_CoreLoopStage0Level20)->Unit(benchmark::kMicrosecond);

// CPU microseconds per frame over `frames` frames.
double MeasureFrames(Game& game, int frames) {
    const std::clock_t start = std::clock();
    for (int i = 0; i < frames; ++i) {
        game.Step();
    }
    return 1e6 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / frames;
}

// Frame cost with N droplets out on the paths (the spawn timer is held off), and its ratio to the
// same scene with none, measured in the same run just before the droplets come out.
void BM_FrameByDropletCount(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Game game(0);
    GameplayManager& gm = game.Gameplay();
    gm.activeStage->waterLevelGoal = 1.0e9f;
    gm.currentSpawnRate = 1.0e9f;
    for (int i = 0; i < 360; ++i) {  // the start-up droplet lands
        game.Step();
    }
    const double emptyFrameMicros = MeasureFrames(game, 2000);
    Stage& stage = *gm.activeStage;
    for (int i = 0; i < count; ++i) {
        PathCreator& path =
            *stage.stagePaths[static_cast<std::size_t>(i) % stage.stagePaths.size()];
        GameObject* object =
            ObjectPool::Get().Spawn(DropletTemplates::OrdinaryDroplet,
                                    path.GetPath().GetPointAtDistance(0.0f), glm::quat(1, 0, 0, 0));
        WaterDroplet& droplet = *object->GetComponent<WaterDroplet>();
        // Creeping along, so every frame samples the path but none reaches its end.
        droplet.StartNewPath(&path, 0.001f, stage.jumpEndTransform, &stage.stageDropletMaterials);
    }
    for (auto _ : state) {
        game.Step();
    }
    const double frameMicros = MeasureFrames(game, 500);
    state.counters["droplets"] = count;
    state.counters["empty_frame_us"] = emptyFrameMicros;
    state.counters["ratio_to_empty"] = frameMicros / emptyFrameMicros;
    state.counters["us_per_droplet"] = count > 0 ? (frameMicros - emptyFrameMicros) / count : 0.0;
}
BENCHMARK(BM_FrameByDropletCount)
    ->Arg(0)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

// The first stage played by the tuning target's player: a tap every 5 s, the cheapest upgrade
// bought whenever the money covers it. Reports the game seconds until the pool is full.
void BM_Stage0Playthrough(benchmark::State& state) {
    double seconds = 0.0;
    int upgrades = 0;
    for (auto _ : state) {
        Game game(0);
        UpgradeManager& um = *UpgradeManager::Instance;
        GameplayManager& gm = game.Gameplay();
        long frame = 0;
        int finger = 1;
        while (!gm.isLevelComplete && frame < 60 * 1800) {
            if (frame % 300 == 0) {
                Input::PressFinger(finger, {270.0f, 300.0f});
            } else if (frame % 300 == 1) {
                Input::ReleaseFinger(finger++);
            }
            const float cheapest =
                std::min({um.nextSpawnRateCost, um.nextDropletSizeCost, um.nextIncomeCost});
            if (gm.money >= cheapest) {
                if (cheapest == um.nextSpawnRateCost) {
                    um.UpgradeSpawnRate(false);
                } else if (cheapest == um.nextDropletSizeCost) {
                    um.UpgradeDropletSize(false);
                } else {
                    um.UpgradeIncome(false);
                }
                ++upgrades;
            }
            game.Step();
            ++frame;
        }
        seconds = static_cast<double>(frame) / 60.0;
    }
    state.counters["stage0_game_seconds"] = seconds;
    state.counters["upgrades_bought"] =
        static_cast<double>(upgrades) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Stage0Playthrough)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The core loop headless: how much game time one CPU second plays on the first stage with every
// upgrade at level 20, how a frame's cost grows with the droplets out (as a ratio to the empty
// scene, measured in the same run), and how long the first stage takes a player who taps now and
// then and buys the cheapest upgrade whenever it is affordable (the tuning target: about two
// minutes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "PlayRig.h"
#include "gameplay/GameplayManager.h"
#include "platform/engine/Input.h"
#include "upgrades/UpgradeManager.h"

namespace {

// One game on an in-memory store, with the shipped tuning.
using Game = PlayRig;

// CPU microseconds per frame over `frames` frames.
double MeasureFrames(Game& game, int frames) {
    const std::clock_t start = std::clock();
    for (int i = 0; i < frames; ++i) {
        game.Step();
    }
    return 1e6 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / frames;
}

// Stage 0 with every upgrade at level 20, ten seconds in (the droplets' road is full); the pool
// never fills.
void PlayIntoStage0Level20(Game& game) {
    game.Gameplay().activeStage->waterLevelGoal = 1.0e9f;
    for (int i = 0; i < 600; ++i) {
        game.Step();
    }
}

// Game seconds per CPU second on stage 0 with all upgrades at level 20, headless (nothing
// presented, so the work that only shows is skipped), and the same game presenting, measured
// just before in the same run, as a ratio; so is the near-empty frame (the first stage headless
// with no droplet out), what every frame costs before its droplets.
void BM_CoreLoopStage0Level20(benchmark::State& state) {
    double presentingFrameMicros = 0.0;
    {
        Game presenting(20, true);
        PlayIntoStage0Level20(presenting);
        presentingFrameMicros = MeasureFrames(presenting, 6000);
    }
    double emptyFrameMicros = 0.0;
    {
        Game empty(0, false);
        empty.KeepCrowdSteady(0);
        for (int i = 0; i < 360; ++i) {  // the start-up droplet lands
            empty.Step();
        }
        emptyFrameMicros = MeasureFrames(empty, 6000);
    }
    Game game(20, false);
    PlayIntoStage0Level20(game);
    long frames = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        game.Step();
        ++frames;
    }
    const double frameMicros = 1e6 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC /
                               static_cast<double>(frames);
    state.counters["game_s_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    state.counters["droplets_out"] = game.CountOut();
    state.counters["spawn_interval_s"] = game.Gameplay().currentSpawnRate;
    state.counters["cpu_us_per_frame"] = frameMicros;
    state.counters["presenting_us_per_frame"] = presentingFrameMicros;
    state.counters["presenting_to_headless"] = presentingFrameMicros / frameMicros;
    state.counters["empty_frame_us"] = emptyFrameMicros;
    state.counters["empty_to_headless"] = emptyFrameMicros / frameMicros;
}
BENCHMARK(BM_CoreLoopStage0Level20)->Unit(benchmark::kMicrosecond);

// Frame cost with a steady crowd of N droplets running the stage's paths at its real speed,
// jumping and landing (each one that lands is replaced in the next frame), and its ratio to the
// same scene with none out, measured in the same run just before the crowd comes out. One
// iteration is a round of six frames (see PlayRig).
void BM_FrameByDropletCount(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Game game(0);
    game.KeepCrowdSteady(0);
    for (int i = 0; i < 360; ++i) {  // the start-up droplet lands
        game.Step();
    }
    const double emptyFrameMicros = MeasureFrames(game, 6000);
    game.KeepCrowdSteady(count);
    const std::int64_t landingsBefore = game.Landings();
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        for (int i = 0; i < PlayRig::FramesPerRound; ++i) {
            game.Step();
        }
    }
    const double frames = static_cast<double>(state.iterations() * PlayRig::FramesPerRound);
    const double frameMicros =
        1e6 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / frames;
    state.counters["droplets"] = game.CountOut();
    state.counters["landings_per_frame"] =
        static_cast<double>(game.Landings() - landingsBefore) / frames;
    state.counters["cpu_us_per_frame"] = frameMicros;
    state.counters["empty_frame_us"] = emptyFrameMicros;
    state.counters["ratio_to_empty"] = frameMicros / emptyFrameMicros;
    state.counters["us_per_droplet"] = count > 0 ? (frameMicros - emptyFrameMicros) / count : 0.0;
}
BENCHMARK(BM_FrameByDropletCount)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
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

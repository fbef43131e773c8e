// CPU time of the game's side of one frame (Engine::Step, headless, no drawing) on the demo stage
// with 1, 100 and 1,000 droplets running, and how it grows against the 1-droplet run of the same
// process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

#include "content/DemoScene.h"
#include "content/DemoSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/pool/ObjectPool.h"

namespace {

constexpr float Step = 1.0f / 60.0f;

void BM_DemoFrame(benchmark::State& state) {
    const int droplets = static_cast<int>(state.range(0));
    Time::Reset();
    auto engine = std::make_unique<Engine>();
    DemoScene::RegisterTemplates(engine->GetPool());
    engine->LoadScene(DemoScene::Build);
    auto* spawner = engine->GetScene().Find("DemoDirector")->GetComponent<DemoSpawner>();
    spawner->keepPopulation = droplets;
    // Warm up past the first crowd's landings, so runs, jumps and splashes are all under way.
    for (int i = 0; i < 240; ++i) {
        engine->Step(Step);
    }
    for (auto _ : state) {
        engine->Step(Step);
    }
    state.counters["droplets"] =
        static_cast<double>(engine->GetPool().CountSpawned(DemoScene::DropletPoolName));
}
BENCHMARK(BM_DemoFrame)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Prints each run's CPU time as a multiple of the 1-droplet run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                cpuPerFrame[run.benchmark_name()] =
                    run.GetAdjustedCPUTime();  // in the run's time unit
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto base = cpuPerFrame.find("BM_DemoFrame/1");
        if (base == cpuPerFrame.end() || base->second <= 0.0) {
            return;
        }
        std::printf("\nCPU time per frame against 1 droplet:\n");
        for (const auto& [name, cpu] : cpuPerFrame) {
            std::printf("  %-22s %10.1f us  x%.1f\n", name.c_str(), cpu, cpu / base->second);
        }
    }

private:
    std::map<std::string, double> cpuPerFrame;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

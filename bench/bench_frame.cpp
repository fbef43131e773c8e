// CPU time of the game's side of one frame (Engine::Step, headless, no drawing) in the play scene
// on the first stage, with a steady crowd of 1, 10, 100, 1,000 and 10,000 droplets running, jumping
// and landing (each one that lands is replaced in the next frame). Prints each count's cost as a
// multiple of the 1-droplet run and of the count ten times smaller, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "PlayRig.h"
#include "support/BenchMain.h"

namespace {

void BM_PlayFrame(benchmark::State& state) {
    const int droplets = static_cast<int>(state.range(0));
    PlayRig rig(0);
    rig.KeepCrowdSteady(droplets);
    const std::int64_t returnsBefore = rig.Landings();
    const double waterBefore = rig.Gameplay().currentWaterLevel;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        for (int i = 0; i < PlayRig::FramesPerRound; ++i) {
            rig.Step();
        }
    }
    const double frames = static_cast<double>(state.iterations() * PlayRig::FramesPerRound);
    state.counters["cpu_us_per_frame"] =
        1e6 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / frames;
    state.counters["droplets_out"] = rig.CountOut();
    state.counters["droplet_life_s"] = rig.LifeFrames() * PlayRig::Frame;
    // Droplets back in the pool, and landings in the water counted by the water they added.
    state.counters["returns_per_frame"] =
        static_cast<double>(rig.Landings() - returnsBefore) / frames;
    state.counters["landings_per_frame"] = (rig.Gameplay().currentWaterLevel - waterBefore) /
                                           rig.Gameplay().currentDropletSize / frames;
    // Against the single droplet and against a tenth of the crowd.
    std::string label = "vs BM_PlayFrame/1";
    if (droplets >= 100) {
        label += ", BM_PlayFrame/" + std::to_string(droplets / 10);
    }
    state.SetLabel(label);
}
BENCHMARK(BM_PlayFrame)->RangeMultiplier(10)->Range(1, 10000)->Unit(benchmark::kMicrosecond);

// Prints each run's CPU time per frame as a multiple of the 1-droplet run and of the run above it
// (a tenth of its droplets, when all are run).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.iterations == 0 || run.error_occurred) {
                continue;
            }
            // With repetitions, the median stands for the run.
            const bool isMedian =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !isMedian) {
                continue;
            }
            const std::string name = run.run_name.str();
            if (std::find(order.begin(), order.end(), name) == order.end()) {
                order.push_back(name);
            }
            if (isMedian || run.repetitions <= 1) {
                cpuPerFrame[name] = run.GetAdjustedCPUTime() / PlayRig::FramesPerRound;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto base = cpuPerFrame.find("BM_PlayFrame/1");
        if (base == cpuPerFrame.end() || base->second <= 0.0) {
            return;
        }
        // By crowd size, whatever order the runs came in.
        std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
            return std::stol(a.substr(a.rfind('/') + 1)) < std::stol(b.substr(b.rfind('/') + 1));
        });
        std::printf("\nCPU time per frame (same run):\n");
        std::printf("  %-22s %12s %12s %12s\n", "run", "us/frame", "vs 1", "vs above");
        double previous = 0.0;
        for (const std::string& name : order) {
            const double cpu = cpuPerFrame[name];
            std::printf("  %-22s %12.1f %11.1fx", name.c_str(), cpu, cpu / base->second);
            if (previous > 0.0) {
                std::printf(" %11.1fx", cpu / previous);
            }
            std::printf("\n");
            previous = cpu;
        }
    }

private:
    std::vector<std::string> order;
    std::map<std::string, double> cpuPerFrame;
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return RunBenchmarks(argc, argv, reporter);
}

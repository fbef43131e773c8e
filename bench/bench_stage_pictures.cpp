// CPU cost of one world-map picture: building a stage in a scene of its own and dropping it again
// (the renderer adds the drawing on top), against one frame of the play scene on the first stage
// in the same run. The map asks for one picture per frame while it fills in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/PlinkwellClips.h"
#include "content/StageCatalog.h"
#include "content/StagePictures.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/render/ScenePicture.h"
#include "platform/save/SaveStore.h"
#include "support/BenchMain.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

void BM_PlayFrame(benchmark::State& state) {
    SaveStore store("");
    SaveStore::SetCurrent(&store);
    Random::Seed(1);
    WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
    Time::Reset();
    Input::Reset();
    {
        auto engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        engine->LoadScene(
            [](Scene& scene) { GameScene::Build(scene, GameScene::DefaultConfig()); });
        for (int i = 0; i < 600; ++i) {
            engine->Step(Frame);
        }
        for (auto _ : state) {
            engine->Step(Frame);
        }
    }
    SaveStore::SetCurrent(nullptr);
    WallClock::Reset();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_StagePicture(benchmark::State& state) {
    PlinkwellClips::Register();
    const std::vector<StageTemplate> stages = StageCatalog::NormalStages();
    std::size_t next = 0;
    for (auto _ : state) {
        const StageTemplate& stage = stages[next++ % stages.size()];
        const ScenePicture picture(
            [&stage](Scene& scene) { StagePictures::BuildPictureScene(scene, stage); });
        benchmark::DoNotOptimize(picture.GetCamera());
    }
    state.SetLabel("vs BM_PlayFrame");
}
BENCHMARK(BM_StagePicture)->Unit(benchmark::kMicrosecond);

// Prints the picture's CPU time as a multiple of a play frame's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto frame = cpu.find("BM_PlayFrame");
        const auto picture = cpu.find("BM_StagePicture");
        if (frame != cpu.end() && picture != cpu.end() && frame->second > 0.0) {
            std::printf(
                "\nOne stage picture's build costs x%.1f a play frame (%.0f us / %.0f us)\n",
                picture->second / frame->second, picture->second, frame->second);
        }
    }

private:
    std::map<std::string, double> cpu;
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return RunBenchmarks(argc, argv, reporter);
}

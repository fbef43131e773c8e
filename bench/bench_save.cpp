// What one save moment costs on disk: the whole save of every owner (a focus loss, one
// transaction, durable on return) against the cheapest durable write there is, one small file
// written and fsync'd on the same disk, measured in the same run. The ratio is the price of the
// store's safety over a bare write.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "gameplay/GameplayManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/save/SaveStore.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory beside the build, so both measurements hit the same disk.
std::string ScratchDir(const char* name) {
    const fs::path dir = fs::current_path() / (std::string("bench-save-") + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void WholeSaveOfEveryOwner(benchmark::State& state) {
    const std::string dir = ScratchDir("store");
    {
        auto store = std::make_unique<SaveStore>(dir);
        SaveStore::SetCurrent(store.get());
        Random::Seed(1);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        Time::Reset();
        Input::Reset();
        auto engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        engine->LoadScene(
            [](Scene& scene) { GameScene::Build(scene, GameScene::DefaultConfig()); });
        engine->SendFocus(true);
        engine->Step(1.0f / 60.0f);
        float money = 20.0f;
        for (auto _ : state) {
            // Something changed since the last save, as in play.
            money += 1.0f;
            GameplayManager::Instance->money = money;
            engine->SendFocus(false);
        }
        engine.reset();
        SaveStore::SetCurrent(nullptr);
        WallClock::Reset();
    }
    fs::remove_all(dir);
}

void OneFsyncedSmallFile(benchmark::State& state) {
    const std::string dir = ScratchDir("file");
    const std::string path = dir + "/small.txt";
    const std::string text(64, 'x');
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            fsync(fd) != 0) {
            state.SkipWithError("the small-file write failed");
        }
        close(fd);
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(OneFsyncedSmallFile)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(WholeSaveOfEveryOwner)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK_MAIN();

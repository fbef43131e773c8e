// The load path over a corpus of damaged saves and bounded random mutations of them: nothing
// crashes, hangs or trips the sanitizers, and the game starts on each of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "content/GameScene.h"
#include "gameplay/GameplayManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/save/SaveLoadProbe.h"
#include "upgrades/UpgradeManager.h"

namespace fs = std::filesystem;

namespace {

// One damaged save as raw bytes. A log that exists but is empty is not the same input as no log,
// hence the separate flag.
struct Sample {
    std::string name;
    std::string database;
    bool hasLog = false;
    std::string log;
};

// Binary mode keeps the bytes exactly as they are on disk.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Sample> Corpus() {
    std::vector<Sample> samples;
    const fs::path dir = fs::path(PLINKWELL_TEST_FIXTURES) / "damaged-saves";
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".db") {
            continue;
        }
        Sample sample;
        sample.name = entry.path().filename().string();
        sample.database = ReadAll(entry.path());
        // The log sits beside its database under the same name with -wal added, as SQLite names
        // its write-ahead log.
        const fs::path log = entry.path().string() + "-wal";
        sample.hasLog = fs::exists(log);
        if (sample.hasLog) {
            sample.log = ReadAll(log);
        }
        samples.push_back(std::move(sample));
    }
    // Directory order is not specified. Sorting gives each fuzz round the same sample on every run
    // and machine.
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.name < b.name; });
    return samples;
}

// Takes its own copy, so the corpus stays intact, and does one of four kinds of damage to it:
// bytes added, the end cut off, bits flipped or a stretch overwritten.
std::string Mutate(std::string bytes, std::mt19937& random) {
    const int kind = static_cast<int>(random() % 4);
    // Empty input comes here whatever the kind, because the other branches take a remainder by the
    // size, which must not be zero. Up to 63 copies of one byte are added.
    if (bytes.empty() || kind == 0) {
        bytes.append(std::string(random() % 64, static_cast<char>(random())));
    } else if (kind == 1) {
        // The new size is below the old one, and may be zero.
        bytes.resize(random() % bytes.size());
    } else if (kind == 2) {
        const int flips = 1 + static_cast<int>(random() % 16);
        for (int i = 0; i < flips; ++i) {
            bytes[random() % bytes.size()] ^= static_cast<char>(1u << (random() % 8));
        }
    } else {
        // A run of one byte over a stretch, as a failing sector leaves.
        const std::size_t at = random() % bytes.size();
        // The run stops at the end of the data: at offset 900 of 1000 bytes it covers at most 100,
        // so the size does not change.
        const std::size_t length = std::min<std::size_t>(bytes.size() - at, 1 + random() % 512);
        bytes.replace(at, length, std::string(length, static_cast<char>(random())));
    }
    return bytes;
}

// Starts the game on the sample as a player would, runs a few frames and quits.
void PlayOn(const Sample& sample) {
    const ScratchDir dir("saveplay");
    // The files must be in place before the store below opens the directory.
    SaveLoadProbe::WriteFile(dir / "save.db", sample.database);
    if (sample.hasLog) {
        SaveLoadProbe::WriteFile(dir / "save.db-wal", sample.log);
    }
    {
        SaveStore store(dir.path);
        SaveStore::SetCurrent(&store);
        // A fixed seed and clock and fresh time and input make each sample start from the same
        // state.
        Random::Seed(1);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        Time::Reset();
        Input::Reset();
        {
            // The inner scope destroys the engine while the store is still open and current; only
            // then is the store detached.
            Engine engine;
            GameScene::RegisterTemplates(engine.GetPool());
            engine.LoadScene(
                [](Scene& scene) { GameScene::Build(scene, GameScene::DefaultConfig()); });
            engine.SendFocus(true);
            for (int i = 0; i < 10; ++i) {
                engine.Step(1.0f / 60.0f);
            }
            ASSERT_NE(GameplayManager::Instance, nullptr);
            // Infinity would pass the test for zero or more, so being finite is checked on its
            // own.
            EXPECT_TRUE(std::isfinite(GameplayManager::Instance->money));
            EXPECT_GE(GameplayManager::Instance->money, 0.0f);
            EXPECT_TRUE(std::isfinite(GameplayManager::Instance->currentWaterLevel));
            EXPECT_LE(UpgradeManager::Instance->currentSpawnRateLevel, UpgradeManager::MaxLevel);
            engine.SendQuit();
        }
        SaveStore::SetCurrent(nullptr);
        WallClock::Reset();
    }
}

}  // namespace

TEST(SaveLoadFuzz, TheGameStartsOnEveryDamagedSaveOfTheCorpus) {
    const std::vector<Sample> samples = Corpus();
    // Keeps the test from passing on a corpus that is empty or has shrunk.
    ASSERT_GE(samples.size(), 20u);
    // Whatever the damaged saves report on stderr is captured, then dropped at the end.
    testing::internal::CaptureStderr();
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        SaveLoadProbe::Run(sample.database, sample.hasLog ? &sample.log : nullptr);
        PlayOn(sample);
    }
    testing::internal::GetCapturedStderr();
}

TEST(SaveLoadFuzz, BoundedRandomDamageToTheCorpusCrashesNothing) {
    const std::vector<Sample> samples = Corpus();
    const char* asked = std::getenv("PLINKWELL_FUZZ_ROUNDS");
    // atol gives 0 for text that is not a number, so a missing, malformed or negative setting
    // falls back to 120 rounds.
    const long rounds = asked != nullptr && std::atol(asked) > 0 ? std::atol(asked) : 120;
    // The seed is fixed, so with the same corpus a failing round comes up again at the same index.
    std::mt19937 random(20261224);
    testing::internal::CaptureStderr();
    for (long i = 0; i < rounds; ++i) {
        // Takes the samples in turn: with 20 of them, 120 rounds damage each one six times.
        const Sample& sample = samples[static_cast<std::size_t>(i) % samples.size()];
        // A round damages either the log or the database and leaves the other as it was. Samples
        // without a log get the database damaged.
        const bool damageLog = sample.hasLog && random() % 2 == 0;
        const std::string database = damageLog ? sample.database : Mutate(sample.database, random);
        const std::string log = damageLog ? Mutate(sample.log, random) : sample.log;
        // These rounds go through the load probe alone; starting the whole game is left to the
        // test above.
        SaveLoadProbe::Run(database, sample.hasLog ? &log : nullptr);
    }
    testing::internal::GetCapturedStderr();
    std::printf("save load fuzz: %ld damaged inputs, no crash\n", rounds);
}

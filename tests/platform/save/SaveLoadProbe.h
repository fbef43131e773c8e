// One run of the save store's load path over arbitrary bytes: the bytes become the database (and
// its write-ahead log), the store opens them, every key of the game is read in every way the game
// reads, one save is written and the store is opened again. Shared by the fuzzing test over the
// corpus of damaged saves and the fuzzer build.
#pragma once

#include <fstream>
#include <string>

#include "ScratchDir.h"
#include "platform/save/SaveStore.h"

namespace SaveLoadProbe {

inline const char* const Keys[] = {
    "money",
    "currentStageNum",
    "currentWaterLevel",
    "hasCompletedTutorial",
    "levelDuration",
    "doubleMoneyRemaining",
    "numDoubleMoneyShown",
    "bonusDropletNum",
    "bonusStagePlacements",
    "currentSpawnRateLevel",
    "currentDropletSizeLevel",
    "currentIncomeLevel",
    "shopAnimations",
    "shopEquipment",
    "savedDateTime",
    "isMusicMuted",
    "isSoundMuted",
    "isOption3Disabled",
    "isOption4Disabled",
    "isVibrationsDisabled",
    "isLoopingDisabled",
};

// Reads everything; the sum only keeps the reads from being optimised away.
inline long ReadEverything(const SaveStore& store) {
    long sum = 0;
    for (const char* key : Keys) {
        sum += store.KeyExists(key) ? 1 : 0;
        sum += static_cast<long>(store.LoadFloatInRange(key, 1.0f, 0.0f, 1.0e30f) > 0.5f);
        sum += store.LoadIntInRange(key, 0, -1, 100000);
        sum += store.LoadInt(key, 0) & 1;
        sum += store.LoadBool(key, false) ? 1 : 0;
        sum += static_cast<long>(store.LoadTimestamp(key, {}).unixMicros & 1);
        sum += static_cast<long>(store.LoadIntList(key, {}).size());
        sum += static_cast<long>(store.LoadIntMap(key, {}).size());
    }
    const auto track = store.ReadRawFile("track.txt");
    return sum + (track ? static_cast<long>(track->size()) : 0);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Returns a sum of what was read, so that no read can be left out as unused.
inline long Run(const std::string& database, const std::string* log) {
    const ScratchDir scratch("saveprobe");
    const std::string& dir = scratch.path;
    WriteFile(dir + "/save.db", database);
    if (log != nullptr) {
        WriteFile(dir + "/save.db-wal", *log);
    }
    long sum = 0;
    {
        SaveStore store(dir);
        sum += ReadEverything(store);
        SaveStore::Transaction save(store);
        store.SaveFloat("money", 42.0f);
        store.SaveIntList("bonusStagePlacements", {-1, 3});
        save.Commit();
        sum += ReadEverything(store);
    }
    {
        SaveStore again(dir);
        sum += ReadEverything(again);
    }
    return sum;
}

}  // namespace SaveLoadProbe

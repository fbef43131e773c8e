// The last good copy of the save: kept up to date at quiet moments, a few pages a step, and used
// to restore a damaged save automatically, with a message that says what and from when.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "NativeOnly.h"
#include "ScratchDir.h"
#include "platform/save/SaveStore.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

int StepsToFinish(SaveStore& store, Clock::time_point now) {
    int steps = 0;
    do {
        store.MaintainBackup(now);
        ++steps;
    } while (store.IsBackingUp() && steps < 100000);
    return steps;
}

}  // namespace

TEST(SaveBackup, TheLastGoodCopyFollowsAtMostEveryFewMinutesAndRestoresADamagedSave) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    const ScratchDir scratch("savebackup");
    const fs::path dir = scratch.path;
    const Clock::time_point start = Clock::now();
    {
        SaveStore store(dir.string());
        // Enough pages that the copy takes several small steps.
        {
            SaveStore::Transaction many(store);
            for (int i = 0; i < 400; ++i) {
                store.SaveIntList("list" + std::to_string(i), std::vector<int>(64, i));
            }
            ASSERT_TRUE(many.Commit());
        }
        store.SaveFloat("money", 100.0f);
        EXPECT_GT(StepsToFinish(store, start), 2) << "the copy is made in small steps";
        ASSERT_TRUE(fs::exists(dir / SaveStore::BackupFileName));

        store.SaveFloat("money", 200.0f);
        StepsToFinish(store, start + std::chrono::seconds(10));
        store.SaveFloat("money", 300.0f);
        // Not again before the interval has passed...
        StepsToFinish(store, start + std::chrono::seconds(20));
        // ...and again after it, with what was committed since.
        StepsToFinish(store, start + SaveStore::BackupInterval + std::chrono::seconds(30));
        store.SaveFloat("money", 400.0f);  // after the last copy: lost with the damage
    }
    // The disk garbles the save.
    {
        std::fstream file(dir / "save.db", std::ios::in | std::ios::out | std::ios::binary);
        file.write("garbage garbage garbage", 23);
    }
    fs::remove(dir / "save.db-wal");
    testing::internal::CaptureStderr();
    {
        SaveStore store(dir.string());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_NE(store.KeptDamagedPath(), "");
        EXPECT_EQ(store.RestoredFromPath(), (dir / SaveStore::BackupFileName).string());
        EXPECT_EQ(store.LoadFloat("money", 0.0f), 300.0f);
        EXPECT_EQ(store.LoadIntList("list399", {}), std::vector<int>(64, 399));
        EXPECT_TRUE(store.SaveFloat("money", 500.0f));
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("restored the save from its last good copy"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find(" UTC"), std::string::npos) << errors;
    SaveStore again(dir.string());
    EXPECT_EQ(again.LoadFloat("money", 0.0f), 500.0f);
}

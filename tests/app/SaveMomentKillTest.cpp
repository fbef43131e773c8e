// A save moment is one transaction for every owner: a game killed anywhere inside it (between two
// keys, between two owners, inside a file write or a sync) and a sync that fails leave either the
// whole previous save or the whole new one, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "NativeOnly.h"
#include "ScratchDir.h"
#include "gameplay/CoreLoopFixture.h"
#include "platform/save/SaveFaults.h"
#include "shop/DropletAnimationType.h"
#include "shop/DropletEquipmentType.h"

namespace fs = std::filesystem;

namespace {

constexpr double BaseSeconds = 1.8e9;

// Every owner's saved state carries the same round number r, so a half-written save shows as a
// mismatch between keys of different owners.
int RoundInStore(const SaveStore& store) {
    return store.LoadInt("currentSpawnRateLevel", 0);
}

class SaveMomentKillTest : public CoreLoopFixture {
protected:
    void TearDown() override {
        SaveFaults::Reset();
        CoreLoopFixture::TearDown();
    }

    // The child: launches on the disk save, gives every owner round r + 1 and loses focus (or
    // pauses, or quits) with the fault armed. Never returns.
    [[noreturn]] void SaveRoundInChild(long killStep, bool failSyncs, int moment) {
        testing::internal::CaptureStderr();  // the injected trouble is reported; keep it quiet
        store = std::make_unique<SaveStore>(dir);
        SaveStore::SetCurrent(store.get());
        if (!store->IsPersistent()) {
            _exit(10);
        }
        Launch();
        const int next = RoundInStore(*store) + 1;
        GameplayManager& gameplay = gm();
        gameplay.money = static_cast<float>(next) * 1000.0f;
        gameplay.currentStageNum = next % 5;
        UpgradeManager& upgrades = *UpgradeManager::Instance;
        upgrades.currentSpawnRateLevel = next;
        upgrades.currentDropletSizeLevel = next;
        upgrades.currentIncomeLevel = next;
        ShopManager& shop = *ShopManager::Instance;
        shop.shopAnimations[DropletAnimationType::Backflip] = next;
        shop.shopEquipment[DropletEquipmentType::Backpack] = next;
        WallClock::Set(Timestamp::FromUnixSeconds(BaseSeconds + next));

        SaveFaults::Reset();
        SaveFaults::KillAtStep(killStep);
        SaveFaults::FailSyncs(failSyncs ? EIO : 0);
        if (moment == 0) {
            engine->SendFocus(false);
        } else if (moment == 1) {
            engine->SendPause(true);
        } else {
            engine->SendQuit();
        }
        // An undisturbed save tells the parent how many steps it took.
        const long steps = SaveFaults::StepsPassed();
        SaveFaults::Reset();
        _exit(killStep == 0 && !failSyncs ? static_cast<int>(steps < 250 ? steps : 250) : 0);
    }

    // Reopens the save as the next launch would and checks that all owners agree.
    int CheckWhole(int before, bool mayBeNew) {
        testing::internal::CaptureStderr();
        SaveStore reopened(dir);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "");
        EXPECT_TRUE(reopened.IsPersistent());
        EXPECT_EQ(reopened.KeptDamagedPath(), "");
        const int r = RoundInStore(reopened);
        EXPECT_TRUE(r == before || (mayBeNew && r == before + 1))
            << "round " << r << " after " << before;
        EXPECT_EQ(reopened.LoadInt("currentDropletSizeLevel", 0), r);
        EXPECT_EQ(reopened.LoadInt("currentIncomeLevel", 0), r);
        if (r > 0) {
            EXPECT_EQ(reopened.LoadFloat("money", 0.0f), static_cast<float>(r) * 1000.0f);
            EXPECT_EQ(reopened.LoadTimestamp("savedDateTime", {}),
                      Timestamp::FromUnixSeconds(BaseSeconds + r));
            const auto animations =
                reopened.LoadEnumMap<DropletAnimationType>("shopAnimations", {});
            const auto equipment = reopened.LoadEnumMap<DropletEquipmentType>("shopEquipment", {});
            EXPECT_EQ(animations.count(DropletAnimationType::Backflip) > 0
                          ? animations.at(DropletAnimationType::Backflip)
                          : -2,
                      r);
            EXPECT_EQ(equipment.count(DropletEquipmentType::Backpack) > 0
                          ? equipment.at(DropletEquipmentType::Backpack)
                          : -2,
                      r);
        }
        return r;
    }

    const ScratchDir scratch{"savekill"};
    const std::string dir = scratch.path;
};

long RoundsToRun() {
    const char* asked = std::getenv("PLINKWELL_KILL_ROUNDS");
    const long rounds = asked != nullptr ? std::strtol(asked, nullptr, 10) : 0;
    return rounds > 0 ? rounds : 80;
}

}  // namespace

TEST_F(SaveMomentKillTest, AKillAnywhereInASaveMomentOrAFailedSyncNeverLeavesAHalfWrittenSave) {
    PLINKWELL_NATIVE_ONLY("runs a child process");
    // How many steps one whole save takes, so the kills cover all of them.
    long stepsPerSave = 0;
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveRoundInChild(0, false, 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        stepsPerSave = WEXITSTATUS(status);
        ASSERT_EQ(CheckWhole(0, true), 1) << "an undisturbed save must land";
        ASSERT_GT(stepsPerSave, 10) << "every owner's keys are steps of the save";
        ASSERT_LT(stepsPerSave, 250);
    }

    const long rounds = RoundsToRun();
    int round = CheckWhole(1, false);
    long kills = 0;
    long lost = 0;
    for (long i = 0; i < rounds; ++i) {
        const long killStep = 1 + i % (stepsPerSave + 2);
        const bool failSyncs = i % 7 == 3;
        const int moment = static_cast<int>(i % 3);
        SCOPED_TRACE("kill at step " + std::to_string(killStep) +
                     (failSyncs ? " with failing syncs" : ""));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveRoundInChild(killStep, failSyncs, moment);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(wasKilled || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        kills += wasKilled ? 1 : 0;
        const int before = round;
        // A failed sync may still leave the new save readable; either way it is whole.
        round = CheckWhole(before, true);
        lost += ::testing::Test::HasFailure() ? 1 : 0;
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    EXPECT_GT(kills, rounds / 2);
    RecordProperty("kills", static_cast<int>(kills));
    std::printf("save moment kill test: %ld rounds, %ld kills, %ld half-written saves\n", rounds,
                kills, lost);
}

/*
 * Checks how landings fill a stage and what follows when it is full: water level, double money
 * thresholds, completion, reward and the move to the next stage. Most tests begin with
 * LaunchQuiet, so that no stray droplet disturbs the numbers, then set the level or droplet size
 * and call WaterAdded in place of a real landing. Completion raises the stage number at once,
 * while the reward is paid and the next stage loaded later, through LoadNextStage or the pop-up's
 * button. Several tests look at the state between those two moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/CoreLoopFixture.h"
#include "platform/path/PathCreator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

class StageWaterTest : public CoreLoopFixture {
protected:
    // Launch with no droplets getting in the way: the spawn timer never comes round.
    void LaunchQuiet() {
        // Set before Launch, so that the game already starts up with it.
        config.upgrades.baseSpawnRate = 0.001f;
        Launch();
        Seconds(1.0f);  // the start-up spawn lands out of the way of the checks
        // Drops whatever start-up left in the pool. This also wipes a level loaded from a save, so
        // a test that needs one sets it again after this call.
        gm().currentWaterLevel = 0.0f;
    }
};

TEST_F(StageWaterTest, EachLandingAddsTheDropletSizeAndAChubbyOneFiveTimesIt) {
    LaunchQuiet();
    gm().currentDropletSize = 2.0f;
    gm().WaterAdded(true);
    // Five times the size of 2; the plain landing that follows adds 2 more.
    EXPECT_EQ(gm().currentWaterLevel, 10.0f);
    gm().WaterAdded(false);
    EXPECT_EQ(gm().currentWaterLevel, 12.0f);
}

TEST_F(StageWaterTest, InStreamModeEveryLandingAddsOneUnit) {
    config.gameplay.isDropletGameplay = false;
    LaunchQuiet();
    // Size 7 and the chubby flag would add 35 in droplet mode; here both are ignored.
    gm().currentDropletSize = 7.0f;
    gm().WaterAdded(true);
    EXPECT_EQ(gm().currentWaterLevel, 1.0f);
}

TEST_F(StageWaterTest, ReachingOrOvershootingTheGoalCompletesTheStageOnce) {
    // 40 meets the goal exactly and 55 passes it by 15; both must end with the level at 40.
    for (const float size : {40.0f, 55.0f}) {
        engine.reset();
        // The framework runs SetUp once per test, so the second round calls it by hand to start
        // afresh.
        SetUp();
        LaunchQuiet();
        int completions = 0;
        Subscription token = GameplayManager::OnStageComplete.Subscribe([&] { ++completions; });
        gm().currentDropletSize = size;
        gm().WaterAdded(false);
        // The completing landing is paid like any other; later ones add nothing and pay nothing.
        const float paid = gm().money;
        gm().WaterAdded(false);
        token.Leave();
        EXPECT_EQ(completions, 1) << size;
        EXPECT_TRUE(gm().isLevelComplete);
        EXPECT_EQ(gm().currentWaterLevel, 40.0f) << "the level shown is the goal itself";
        EXPECT_EQ(gm().currentStageNum, 1);
        // The starting 20 plus 1 for the completing landing, whatever the droplet's size.
        EXPECT_EQ(paid, 21.0f);
        EXPECT_EQ(gm().money, paid);
        EXPECT_EQ(ui().waterLevelTMP->text, "40<br>40");
    }
}

TEST_F(StageWaterTest, CompletionStopsTheLoopAndDropletsVanish) {
    Launch();
    Seconds(6.0f);
    ASSERT_GE(ActiveDroplets(), 1u);
    gm().currentWaterLevel = 39.5f;
    gm().WaterAdded(false);
    // Read after completion, so being equal 11 s later means that the timers stand still.
    const float spawnTimer = gm().spawnTimer;
    const float duration = gm().levelDuration;
    Seconds(1.0f);
    EXPECT_EQ(ActiveDroplets(), 0u);
    Seconds(10.0f);
    EXPECT_EQ(ActiveDroplets(), 0u) << "no spawn after completion";
    EXPECT_EQ(gm().spawnTimer, spawnTimer);
    EXPECT_EQ(gm().levelDuration, duration);
    EXPECT_EQ(gm().levelDuration, 0.0f) << "cleared at completion";
}

TEST_F(StageWaterTest, ASpawnStillWaitingWhenTheStageCompletesSpawnsNothing) {
    LaunchQuiet();
    const std::size_t before = engine->GetPool().CountSpawned();
    // The droplet does not appear at once: the call starts a short wait, and the stage completes
    // during it.
    gm().SpawnWaterDroplet();
    gm().currentWaterLevel = 39.0f;
    gm().WaterAdded(false);
    Seconds(1.0f);
    EXPECT_EQ(ActiveDroplets(), 0u);
    // Not equal, because objects that were out before may have gone back to the pool in the
    // meantime.
    EXPECT_LE(engine->GetPool().CountSpawned(), before);
}

TEST_F(StageWaterTest, TheCompletingLandingIsPaidDoubleWhileDoubleMoneyRuns) {
    LaunchQuiet();
    gm().RewardDoubleMoney();
    gm().currentIncome = 7.0f;
    gm().currentWaterLevel = 39.0f;
    const float before = gm().money;
    gm().WaterAdded(false);
    EXPECT_TRUE(gm().isLevelComplete);
    // An income of 7, doubled.
    EXPECT_EQ(gm().money - before, 14.0f);
}

TEST_F(StageWaterTest, AThresholdIsPassedOnlyAboveItAndOnlyOnePerLanding) {
    SaveGameplay(3);  // goal 160: thresholds 32, 64, 96, 128
    LaunchQuiet();
    gm().currentDropletSize = 32.0f;
    gm().WaterAdded(false);  // 32: equal does not pass
    EXPECT_EQ(gm().numDoubleMoneyShown, 0);
    EXPECT_FALSE(gm().showDoubleMoney);
    gm().currentDropletSize = 100.0f;
    gm().WaterAdded(false);  // 132 is above three thresholds, but passes one
    EXPECT_EQ(gm().numDoubleMoneyShown, 1);
    EXPECT_TRUE(gm().showDoubleMoney);
    gm().currentDropletSize = 1.0f;
    gm().WaterAdded(false);
    gm().WaterAdded(false);
    // The level goes to 133 and 134, above all four thresholds, yet a landing takes just the next
    // one, so the count goes 1, 2, 3.
    EXPECT_EQ(gm().numDoubleMoneyShown, 3);
}

TEST_F(StageWaterTest, APendingOfferWaitsForTheRunningWindowToEnd) {
    LaunchQuiet();
    gm().RewardDoubleMoney();
    // Written straight to the field, so the threshold has to be checked by an explicit call.
    gm().currentWaterLevel = 25.0f;  // above the one threshold, 20
    gm().CheckWaterLevelThreshold();
    Seconds(5.0f);
    EXPECT_TRUE(gm().showDoubleMoney) << "kept while the window runs";
    // 31 s in all, just past the 30 s window; the flag falls once the waiting offer has been made.
    Seconds(26.0f);
    EXPECT_FALSE(gm().showDoubleMoney) << "offered once the window is over";
}

TEST_F(StageWaterTest, ARestartKeepsTheThresholdsAlreadyPassed) {
    // Stage 3 with 100 units of water and two thresholds already passed, 32 and 64.
    SaveGameplay(3, 100.0f, 2);
    LaunchQuiet();
    // LaunchQuiet has emptied the pool, so the saved level is put back.
    gm().currentWaterLevel = 100.0f;
    EXPECT_EQ(gm().numDoubleMoneyShown, 2);
    gm().currentDropletSize = 0.5f;
    gm().WaterAdded(false);  // 100.5 passes the third, 96
    EXPECT_EQ(gm().numDoubleMoneyShown, 3);
    gm().WaterAdded(false);  // nothing left below 128
    EXPECT_EQ(gm().numDoubleMoneyShown, 3);
}

TEST_F(StageWaterTest, TheWaterSurfaceMovesWithTheLevel) {
    LaunchQuiet();
    Stage& stage = *gm().activeStage;
    const float empty = stage.waterStartPos.y;
    const float full = stage.waterEndPos.y;
    ASSERT_LT(empty, full);
    const float rest = stage.waterPlane->GetPosition().y;
    stage.UpdateWaterLevel(0.0f, 0.0f);
    EXPECT_EQ(stage.waterPlane->GetPosition().y, rest) << "level 0 leaves the surface where it is";
    // 10 of 40 units is a quarter of the way from the empty to the full height.
    stage.UpdateWaterLevel(10.0f, 0.0f);
    EXPECT_FLOAT_EQ(stage.waterPlane->GetPosition().y, empty + (full - empty) * 0.25f);
    stage.UpdateWaterLevel(40.0f, 0.2f);
    // Longer than the 0.2 s of the move, so the surface has arrived.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(stage.waterPlane->GetPosition().y, full);
    // The stage moves just its own surface; the slider waits for the separate call on the
    // interface, where 30 of 40 gives 0.75.
    EXPECT_FLOAT_EQ(ui().waterLevelSlider->GetValue(), 0.0f);
    ui().UpdateWaterLevel(30.0f, 0.0f);
    EXPECT_FLOAT_EQ(ui().waterLevelSlider->GetValue(), 0.75f);
}

TEST_F(StageWaterTest, PathsAreHandedOutInRotationStartingWithTheSecond) {
    LaunchQuiet();
    Stage& stage = *gm().activeStage;
    ASSERT_EQ(stage.stagePaths.size(), 2u);
    // The index moves on before it is used, so from 0 the first path handed out is the second.
    stage.pathNum = 0;
    std::vector<PathCreator*> handed;
    for (int i = 0; i < 4; ++i) {
        handed.push_back(stage.GetNextPath());
    }
    PathCreator* a = stage.stagePaths[0];
    PathCreator* b = stage.stagePaths[1];
    EXPECT_EQ(handed, (std::vector<PathCreator*>{b, a, b, a}));
    // With a single path the rotation wraps onto itself and must not run past the end of the list.
    stage.stagePaths = {a};
    EXPECT_EQ(stage.GetNextPath(), a);
    EXPECT_EQ(stage.GetNextPath(), a);
}

TEST_F(StageWaterTest, CompletingTheLastStageKeepsItsNumber) {
    SaveGameplay(9);
    LaunchQuiet();
    // One unit short of this stage's goal of 400, so one landing of size 1 completes it.
    gm().currentWaterLevel = 399.0f;
    gm().WaterAdded(false);
    EXPECT_TRUE(gm().isLevelComplete);
    EXPECT_EQ(gm().currentStageNum, 9);
}

TEST_F(StageWaterTest, CollectingPaysTheRewardAndTheNextStageLoadsFromTheSavedState) {
    LaunchQuiet();
    gm().currentWaterLevel = 39.0f;
    gm().WaterAdded(false);
    EXPECT_FALSE(ui().isLevelCompletePopupOpen);
    // The pop-up opens about a second after completion, hence closed above and open now.
    Seconds(1.1f);  // the stage's delay
    ASSERT_TRUE(ui().isLevelCompletePopupOpen);
    EXPECT_EQ(ui().levelCompleteAmount, 100.0f);
    const float money = gm().money;
    ui().OnLevelCompleteButtonPressed();
    EXPECT_EQ(gm().money, money + 100.0f);
    EXPECT_EQ(gm().currentWaterLevel, 0.0f);
    // Reward, emptied pool and new stage number are saved at the button press, before the
    // transition, so quitting during it loses nothing.
    EXPECT_EQ(store->LoadInt("currentStageNum", -1), 1);
    EXPECT_EQ(store->LoadFloat("money", -1.0f), money + 100.0f);

    // The transition covers the screen and reloads the scene 1.366 s later.
    Seconds(1.3f);
    // 1.3 s is short of 1.366, so the old stage is still there, marked complete; the 0.2 s that
    // follow take it past the reload.
    EXPECT_EQ(gm().activeStage->GetGameObject().name, "S0");
    EXPECT_TRUE(gm().isLevelComplete);
    Seconds(0.2f);
    EXPECT_EQ(gm().currentStageNum, 1);
    EXPECT_EQ(gm().activeStage->GetGameObject().name, "S1");
    EXPECT_EQ(gm().money, money + 100.0f);
    EXPECT_EQ(gm().currentWaterLevel, 0.0f);
    EXPECT_FALSE(gm().isLevelComplete);
    // The second stage has a goal of 80 and two thresholds, so the steps are 80 / 3.
    EXPECT_EQ(gm().waterLevelThresholds, (std::vector<float>{80.0f / 3.0f, 80.0f / 3.0f * 2.0f}));
}

TEST_F(StageWaterTest, TheTripledRewardPaysThreeTimesAndOnlyOnce) {
    LaunchQuiet();
    gm().activeStage->levelReward = 150.0f;
    gm().currentWaterLevel = 39.0f;
    gm().WaterAdded(false);
    const float money = gm().money;
    // Passing true pays three times the stage's reward: 3 x 150 = 450.
    gm().LoadNextStage(true);
    EXPECT_EQ(gm().money, money + 450.0f);
    // A second collect for the same completion (a button and the ad flow both answering) pays
    // nothing more and starts no second transition.
    gm().LoadNextStage(false);
    EXPECT_EQ(gm().money, money + 450.0f);
}

TEST_F(StageWaterTest, LeavingBeforeCollectingDoesNotCarryTheFullPoolIntoTheNextStage) {
    LaunchQuiet();
    gm().currentWaterLevel = 39.0f;
    gm().WaterAdded(false);
    // Saves after completion but before the reward is collected. The stage number has already
    // moved on, so the level must be stored as 0, or the new stage would open with the old one's
    // 40 units.
    engine->SendFocus(false);
    EXPECT_EQ(store->LoadInt("currentStageNum", -1), 1);
    EXPECT_EQ(store->LoadFloat("currentWaterLevel", -1.0f), 0.0f);
    engine.reset();
    Launch();
    EXPECT_EQ(gm().currentStageNum, 1);
    EXPECT_EQ(gm().currentWaterLevel, 0.0f);
}

}  // namespace

/*
 * Checks when a bonus stage is offered, where it goes in the stage list and which goal and reward
 * it gets, on the in-memory game of CoreLoopFixture. The placements list has one entry per bonus
 * stage: its index in the stage list, or -1 while it is not placed. A typical test fills the save,
 * launches, completes a stage, answers the offer if there is one and lets the transition run,
 * after which the reloaded scene shows the outcome. The save has to be filled before Launch,
 * because the stage list is put together from it there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/CoreLoopFixture.h"

namespace {

class BonusStageTest : public CoreLoopFixture {
protected:
    std::vector<std::string> StageNames() {
        std::vector<std::string> names;
        for (const StageTemplate& stage : gm().stages) {
            names.push_back(stage.data.name);
        }
        return names;
    }

    // Fills the pool, waits for the pop-up and collects the plain reward.
    void CompleteAndCollect() {
        // Half a unit short of the goal, so a single landing droplet of size 1 crosses it: for
        // goal 80, 79.5 becomes 80.5.
        gm().currentWaterLevel = gm().activeStage->waterLevelGoal - 0.5f;
        gm().WaterAdded(false);
        // Outlasts the levelCompleteDelay of 1 s in the test stages: 66 frames against 60.
        Seconds(1.1f);
        ASSERT_TRUE(ui().isLevelCompletePopupOpen);
        ui().OnLevelCompleteButtonPressed();
    }

    // Lets a started transition reload the scene.
    void FinishTransition() { Seconds(1.5f); }
};

TEST_F(BonusStageTest, AFreshSaveHasNothingPlacedAndTheNormalStages) {
    Launch();
    EXPECT_EQ(gm().bonusStagePlacements, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(StageNames().size(), 10u);
    EXPECT_EQ(StageNames().front(), "S0");
    EXPECT_EQ(gm().GetBonusStageVideoClip(), "Clip0");
    EXPECT_FALSE(gm().IsBonusLevelActive());
}

TEST_F(BonusStageTest, TheOfferComesOnlyAfterTwoNormalStagesInARow) {
    Launch();
    struct Case {
        int stageNum;  // after the stage number advanced
        std::vector<int> placements;
        bool isOffered;
    };
    // With a bonus stage at 2, number 3 means it has just been played, 4 means one normal stage
    // since, and 5 means two (3 and 4), so the offer returns.
    const Case cases[] = {
        {0, {-1, -1, -1}, false},
        {1, {-1, -1, -1}, false},  // after the first stage
        {2, {-1, -1, -1}, true},   // after two normal stages
        {5, {-1, -1, -1}, true},
        {3, {2, -1, -1}, false},  // right after the bonus stage placed at 2
        {4, {2, -1, -1}, false},  // right after the normal stage that follows it
        {5, {2, -1, -1}, true},
        {5, {2, 5, 8}, false},  // everything placed
    };
    for (const Case& c : cases) {
        // Starts again from the ten configured stages, so nothing an earlier case put into the
        // list stays in it.
        gm().stages = config.stages;
        gm().bonusStagePlacements = c.placements;
        gm().SetupBonusStages();
        gm().currentStageNum = c.stageNum;
        EXPECT_EQ(gm().CheckBonusStageAvailability(), c.isOffered)
            << "stage " << c.stageNum << " with " << c.placements[0] << "," << c.placements[1];
    }
    gm().bonusStages.clear();
    gm().bonusStagePlacements.clear();
    gm().currentStageNum = 5;
    EXPECT_FALSE(gm().CheckBonusStageAvailability()) << "no bonus stages at all";
}

TEST_F(BonusStageTest, AnAcceptedBonusStageIsPlayedNextWithGoalAndRewardFromTheStageBefore) {
    SaveGameplay(1);
    Launch();
    CompleteAndCollect();  // completing stage 1 offers the first bonus stage
    EXPECT_TRUE(ui().isBonusStagePopupOpen);
    EXPECT_EQ(ui().bonusStageClip, "Clip0");
    EXPECT_EQ(gm().currentStageNum, 2);

    gm().ActivateBonusStage();
    // The placement is in the save before the transition reloads the scene, so the new stage list
    // can include it.
    EXPECT_EQ(store->LoadIntList("bonusStagePlacements", {}), (std::vector<int>{2, -1, -1}));
    FinishTransition();
    EXPECT_EQ(StageNames()[1], "S1");
    EXPECT_EQ(StageNames()[2], "B0");
    EXPECT_EQ(StageNames()[3], "S2");
    EXPECT_EQ(gm().currentStageNum, 2);
    EXPECT_TRUE(gm().IsBonusLevelActive());
    // Stage 1 has goal 80 and reward 200, so the bonus stage gets 64 and 1000.
    EXPECT_EQ(gm().activeStage->waterLevelGoal, 80.0f * 0.8f);
    EXPECT_EQ(gm().activeStage->levelReward, 200.0f * 5.0f);
    EXPECT_EQ(gm().GetBonusStageVideoClip(), "Clip1");

    // After the bonus stage (2) and the stage after it (3) nothing is offered.
    const float money = gm().money;
    CompleteAndCollect();
    EXPECT_EQ(gm().money, money + gm().currentIncome + 1000.0f)
        << "the filling landing, then the reward";
    EXPECT_FALSE(ui().isBonusStagePopupOpen);
    FinishTransition();
    EXPECT_EQ(gm().activeStage->GetGameObject().name, "S2");
    EXPECT_EQ(gm().currentStageNum, 3);
    CompleteAndCollect();
    EXPECT_FALSE(ui().isBonusStagePopupOpen);
    FinishTransition();
    // After S3 (stage 4) the second bonus stage is offered.
    EXPECT_EQ(gm().activeStage->GetGameObject().name, "S3");
    CompleteAndCollect();
    EXPECT_TRUE(ui().isBonusStagePopupOpen);
    EXPECT_EQ(ui().bonusStageClip, "Clip1");
}

TEST_F(BonusStageTest, DecliningMovesOnAndLeavesThePlacements) {
    SaveGameplay(1);
    Launch();
    CompleteAndCollect();
    ASSERT_TRUE(ui().isBonusStagePopupOpen);
    ui().OnDontPlayBonusStageButtonPressed();
    FinishTransition();
    EXPECT_EQ(gm().activeStage->GetGameObject().name, "S2");
    EXPECT_EQ(gm().bonusStagePlacements, (std::vector<int>{-1, -1, -1}));
    // The same bonus stage is offered again after the next stage that qualifies.
    CompleteAndCollect();
    // Completing S2 makes stages 1 and 2 two normal ones in a row, and the first bonus stage is
    // still not placed.
    EXPECT_TRUE(ui().isBonusStagePopupOpen);
    EXPECT_EQ(ui().bonusStageClip, "Clip0");
}

TEST_F(BonusStageTest, OnceEveryBonusStageIsPlacedNoOfferComesAndThereIsNoClip) {
    store->SaveIntList("bonusStagePlacements", {2, 5, 8});
    SaveGameplay(11);
    Launch();
    // Ten normal and three bonus stages. Each index counts the bonus stages inserted before it: S0
    // S1 B0 S2 S3 B1 S4 S5 B2.
    EXPECT_EQ(StageNames().size(), 13u);
    EXPECT_EQ(StageNames()[2], "B0");
    EXPECT_EQ(StageNames()[5], "B1");
    EXPECT_EQ(StageNames()[8], "B2");
    EXPECT_EQ(gm().GetBonusStageVideoClip(), "");
    EXPECT_FALSE(gm().CheckBonusStageAvailability());
}

TEST_F(BonusStageTest, SavedPlacementListsAreFittedToTheBonusStagesThereAre) {
    struct Case {
        std::vector<int> saved;
        std::vector<int> fitted;
    };
    const Case cases[] = {
        {{2}, {2, -1, -1}},  // an update added bonus stages
        {{}, {-1, -1, -1}},
        {{2, 5, 8, 11, -1}, {2, 5, 8}},  // an update removed some: their entries have no stage
    };
    for (const Case& c : cases) {
        store->SaveIntList("bonusStagePlacements", c.saved);
        // Relaunch would not do here: its quit makes the owners save after the new list has been
        // stored.
        engine.reset();
        Launch();
        EXPECT_EQ(gm().bonusStagePlacements, c.fitted);
        // Each placed entry adds one stage: 11 in all for {2, -1, -1}, 13 for {2, 5, 8}.
        EXPECT_EQ(StageNames().size(),
                  10u + static_cast<std::size_t>(std::count_if(c.fitted.begin(), c.fitted.end(),
                                                               [](int p) { return p >= 1; })));
    }
}

TEST_F(BonusStageTest, APlacementPastTheEndOfAShorterStageListGoesLast) {
    // Set before Launch, which copies config for the scene. Index 7 lies past the three stages, so
    // B0 lands at index 3.
    config = MakeConfig(3, 1);
    store->SaveIntList("bonusStagePlacements", {7});
    Launch();
    EXPECT_EQ(StageNames(), (std::vector<std::string>{"S0", "S1", "S2", "B0"}));
}

}  // namespace

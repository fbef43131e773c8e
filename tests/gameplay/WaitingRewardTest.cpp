// A player who quits between filling a pool and collecting its reward, or before answering the
// bonus-stage offer that follows, finds the reward and the offer again at the next launch; the
// reward is paid once.
#include <gtest/gtest.h>

#include "gameplay/CoreLoopFixture.h"
#include "platform/ui/UiSystem.h"

namespace {

class WaitingRewardTest : public CoreLoopFixture {
protected:
    bool Press(const char* name) { return UiSystem::Get().PressWidget(engine->GetScene(), name); }
};

}  // namespace

TEST_F(WaitingRewardTest, AQuitBeforeCollectingKeepsTheRewardAndTheBonusStageOffer) {
    SaveGameplay(1);  // completing stage 1 offers the first bonus stage
    Launch();
    gm().activeStage->waterLevelGoal = 1.0f;
    ASSERT_TRUE(PlayUntilComplete());
    const float reward = gm().activeStage->levelReward;
    Seconds(1.5f);
    ASSERT_TRUE(ui().isLevelCompletePopupOpen);
    const float money = gm().money;

    Relaunch();
    Frames(1);
    EXPECT_EQ(gm().currentStageNum, 2);
    ASSERT_TRUE(ui().isLevelCompletePopupOpen) << "the reward is on offer again";
    EXPECT_EQ(ui().levelCompleteAmount, reward);
    EXPECT_TRUE(gm().isLevelComplete) << "the next stage waits for the reward";
    Seconds(5.0f);
    EXPECT_EQ(ActiveDroplets(), 0u);
    ASSERT_TRUE(Press("levelCompletePopup.mainButton"));
    EXPECT_EQ(gm().money, money + reward);
    ASSERT_TRUE(ui().isBonusStagePopupOpen);

    Relaunch();
    Frames(1);
    EXPECT_TRUE(ui().isBonusStagePopupOpen) << "the offer is made again";
    EXPECT_FALSE(ui().isLevelCompletePopupOpen);
    EXPECT_EQ(gm().money, money + reward) << "paid once";
    Seconds(1.0f);
    ASSERT_TRUE(Press("bonusStagePopup.mainButton"));  // declined
    Seconds(3.0f);
    EXPECT_EQ(gm().currentStageNum, 2);
    EXPECT_FALSE(gm().isLevelComplete);
    EXPECT_FALSE(ui().isBonusStagePopupOpen);

    Relaunch();
    Frames(1);
    EXPECT_FALSE(ui().isBonusStagePopupOpen) << "a declined offer is not made again";
    EXPECT_FALSE(ui().isLevelCompletePopupOpen);
    EXPECT_EQ(gm().money, money + reward);
}

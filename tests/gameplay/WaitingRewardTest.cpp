// A player who quits between filling a pool and collecting its reward, or before answering the
// bonus-stage offer that follows, finds the reward and the offer again at the next launch; the
// reward is paid once.
#include <gtest/gtest.h>

#include "gameplay/CoreLoopFixture.h"
#include "platform/ui/UiSystem.h"
#include "ui/PopUpScript.h"

namespace {

class WaitingRewardTest : public CoreLoopFixture {
protected:
    bool Press(const char* name) { return UiSystem::Get().PressWidget(engine->GetScene(), name); }

    // The stage pop-ups on screen now.
    int PopupsShown() {
        int shown = 0;
        for (const PopUpScript* popup :
             {ui().missingIncomePopup, ui().levelCompletePopup, ui().bonusStagePopup}) {
            shown += popup->GetGameObject().IsActiveInHierarchy() ? 1 : 0;
        }
        return shown;
    }
    // Quits on a finished stage (with its reward, or the bonus-stage offer after it, waiting) and
    // comes back an hour later.
    void ComeBackAnHourLater(bool isOfferWaiting);
    // Runs for `seconds`, failing if two stage pop-ups are ever on screen together.
    void SecondsOnePopupAtATime(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            Frames(1);
            ASSERT_LE(PopupsShown(), 1) << "frame " << i;
        }
    }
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

// Back after an hour away from a finished stage, the player has two things to collect: the
// welcome back shows first, and the stage's pop-up waits behind it instead of showing with it.
void WaitingRewardTest::ComeBackAnHourLater(bool isOfferWaiting) {
    SaveGameplay(1);  // completing stage 1 offers the first bonus stage
    Launch();
    gm().activeStage->waterLevelGoal = 1.0f;
    ASSERT_TRUE(PlayUntilComplete());
    Seconds(1.5f);
    ASSERT_TRUE(ui().isLevelCompletePopupOpen);
    const float reward = ui().levelCompleteAmount;
    if (isOfferWaiting) {
        Seconds(1.0f);
        ASSERT_TRUE(Press("levelCompletePopup.mainButton"));
        ASSERT_TRUE(ui().isBonusStagePopupOpen);
    }
    const float money = gm().money;

    Relaunch(3600.0);
    SecondsOnePopupAtATime(1.0f);
    ASSERT_TRUE(ui().isWelcomeBackPopupOpen);
    const float missing = ui().welcomeBackAmount;
    EXPECT_GT(missing, 0.0f);
    EXPECT_FALSE(ui().isLevelCompletePopupOpen);
    EXPECT_FALSE(ui().isBonusStagePopupOpen);
    ASSERT_TRUE(Press("missingIncomePopup.mainButton"));
    EXPECT_EQ(gm().money, money + missing);
    SecondsOnePopupAtATime(1.0f);
    if (!isOfferWaiting) {
        ASSERT_TRUE(ui().isLevelCompletePopupOpen) << "the reward follows";
        EXPECT_EQ(ui().levelCompleteAmount, reward);
        ASSERT_TRUE(Press("levelCompletePopup.mainButton"));
        EXPECT_EQ(gm().money, money + missing + reward);
        SecondsOnePopupAtATime(1.0f);
    }
    ASSERT_TRUE(ui().isBonusStagePopupOpen) << "the offer follows";
    ASSERT_TRUE(Press("bonusStagePopup.mainButton"));
    SecondsOnePopupAtATime(3.0f);
    EXPECT_FALSE(gm().isLevelComplete) << "the next stage plays";
    EXPECT_EQ(gm().money, money + missing + (isOfferWaiting ? 0.0f : reward)) << "paid once";
}

TEST_F(WaitingRewardTest, AStageRewardWaitsBehindTheWelcomeBackAndBothPay) {
    ComeBackAnHourLater(false);
}

TEST_F(WaitingRewardTest, ABonusStageOfferWaitsBehindTheWelcomeBack) {
    ComeBackAnHourLater(true);
}

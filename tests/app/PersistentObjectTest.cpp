#include <gtest/gtest.h>

#include "gameplay/CoreLoopFixture.h"
#include "platform/animation/Animator.h"

namespace {

class PersistentObjectTest : public CoreLoopFixture {
protected:
    int PersistentObjectsInScene() {
        int count = 0;
        for (const auto& object : engine->GetScene().GetObjects()) {
            if (object->GetComponent<PersistentObject>() != nullptr && !object->IsDestroyed()) {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(PersistentObjectTest, TheFirstLaunchEverPaysNoOfflineEarnings) {
    Launch();
    EXPECT_EQ(gm().currentMissingMoney, 0.0f);
    EXPECT_FALSE(ui().isWelcomeBackPopupOpen);
}

TEST_F(PersistentObjectTest, TheTimeAwayIsPaidOnceAtTheNextLaunchAndCappedAtADay) {
    Launch();
    Relaunch(36000.0);  // 10 hours; spawn rate 2 s, income 1
    EXPECT_EQ(gm().currentMissingMoney, 4500.0f);
    EXPECT_TRUE(ui().isWelcomeBackPopupOpen);
    EXPECT_EQ(PersistentObject::Instance->GetSavedDateTime(), WallClock::Now())
        << "handed out once";
    ui().OnCollectMissingIncomeButtonPressed();
    EXPECT_EQ(gm().currentMissingMoney, 0.0f);

    Relaunch(4 * 86400.0);
    EXPECT_EQ(gm().currentMissingMoney, 10800.0f);
}

TEST_F(PersistentObjectTest, ReturningAfterAnHourPaysTheHour) {
    Launch();
    engine->SendFocus(false);
    WallClock::Advance(3600.0);
    engine->SendFocus(true);
    EXPECT_EQ(gm().currentMissingMoney, 450.0f);
    EXPECT_EQ(store->LoadTimestamp("savedDateTime", {}),
              Timestamp::FromUnixMicros(WallClock::Now().unixMicros - 3600LL * 1000000LL));
}

TEST_F(PersistentObjectTest, ASecondFocusGainWithNoLossBetweenPaysNothingMore) {
    store->SaveTimestamp("savedDateTime", Timestamp::FromUnixMicros(WallClock::Now().unixMicros -
                                                                    3600LL * 1000000LL));
    Launch();
    EXPECT_EQ(gm().currentMissingMoney, 450.0f);
    engine->SendFocus(true);  // the window announcing its focus once more
    EXPECT_EQ(gm().currentMissingMoney, 450.0f);
}

TEST_F(PersistentObjectTest, AStageTransitionKeepsTheOneObjectAndPaysNothingForTheReload) {
    Launch();
    PersistentObject* survivor = PersistentObject::Instance;
    GameObject* overlay = survivor->transitionGO;
    gm().currentWaterLevel = 39.5f;
    gm().WaterAdded(false);
    WallClock::Advance(600.0);
    gm().LoadNextStage(false);
    EXPECT_TRUE(overlay->IsActiveSelf());
    EXPECT_TRUE(survivor->IsTransitionPending());
    gm().TransitionToNextStage();  // a second request does not start a second reload
    Seconds(1.4f);
    EXPECT_EQ(PersistentObject::Instance, survivor);
    EXPECT_EQ(PersistentObjectsInScene(), 1);
    EXPECT_EQ(gm().currentStageNum, 1);
    EXPECT_EQ(gm().currentMissingMoney, 0.0f);
    EXPECT_TRUE(overlay->IsActiveSelf());
    Seconds(1.2f);
    EXPECT_FALSE(overlay->IsActiveSelf()) << "hidden 2.466 s after the start";
    EXPECT_EQ(gm().activeStage->GetGameObject().name, "S1");
}

TEST_F(PersistentObjectTest, SavesTheTimeOfLeavingOnPauseAndQuitToo) {
    Launch();
    WallClock::Advance(50.0);
    engine->SendPause(true);
    EXPECT_EQ(store->LoadTimestamp("savedDateTime", {}), WallClock::Now());
    WallClock::Advance(50.0);
    engine->SendPause(false);
    EXPECT_NE(store->LoadTimestamp("savedDateTime", {}), WallClock::Now())
        << "resuming saves nothing";
    engine->SendQuit();
    EXPECT_EQ(store->LoadTimestamp("savedDateTime", {}), WallClock::Now());
}

}  // namespace

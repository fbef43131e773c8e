// The display of the game scene: the pop-ups' texts and timing, the water bar, the double-money
// counter, the display's animator, and the interface's widgets pressed by name as scripts do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../gameplay/CoreLoopFixture.h"
#include "platform/ads/AdService.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "ui/PopUpScript.h"

namespace {

// The tests launch the core-loop game and drive its interface manager, partly by calling its
// methods and partly by pressing widgets by name or tapping screen positions. Results are read
// back from the texts, the slider, the colours and the pop-up flags, and from the money and
// upgrade levels behind them. Tests that need a video call UseAds before Launch and then advance
// with AdFrames, which moves the ad service and the game together; the others use the fixture's
// own stepping and have no video ready.
class UIManagerTest : public CoreLoopFixture {
protected:
    void TearDown() override {
        CoreLoopFixture::TearDown();
        // The service is taken out of its global slot before it is destroyed, so the slot never
        // points at a dead object. In tests without ads both lines change nothing.
        AdService::SetCurrent(nullptr);
        ads.reset();
    }

    void UseAds() {
        AdOptions options;
        options.loadSeconds = 0.0f;
        // The clip and the close button's delay are short enough that the 70 frames played by the
        // reward test, about 1.17 s, outlast both.
        options.clipSeconds = 1.0f;
        options.closeButtonDelaySeconds = 0.5f;
        ads = std::make_unique<AdService>(options);
        AdService::SetCurrent(ads.get());
        ads->Tick(0.0f);
    }

    void AdFrames(int count) {
        for (int i = 0; i < count; ++i) {
            if (ads) {
                // The ad gets the plain frame time, not time scaled by the game, so it plays on
                // while the time scale is zero. It moves before the game does in each frame.
                ads->Tick(Frame);
            }
            engine->Step(Frame);
        }
    }

    bool Press(const std::string& name) {
        return UiSystem::Get().PressWidget(engine->GetScene(), name);
    }

    std::unique_ptr<AdService> ads;
};

TEST_F(UIManagerTest, PopUpTextsShowTheAmountRoundedHalfToEvenInShortScale) {
    struct Case {
        float amount;
        const char* shown;
    };
    // Halves go to the even neighbour, so 2.5 shows as 2 but 3.5 as 4. In the short form the
    // digits are cut, not rounded: 1,234,567 shows as 1.234m, where rounding would give 1.235m.
    const Case cases[] = {
        {2.5f, "$2"}, {3.5f, "$4"}, {12345.6f, "$12,346"}, {1234567.0f, "$1.234m"}, {0.4f, "$0"},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        ui().OpenWelcomeBackPopup(c.amount);
        EXPECT_EQ(ui().missingIncomePopup->titleTMP->text, "Welcome Back");
        EXPECT_EQ(ui().missingIncomePopup->descriptionTMP->text,
                  std::string("While you were gone you earned ") + c.shown + ".");
        EXPECT_EQ(ui().welcomeBackAmount, c.amount) << "only the text is rounded";
        ui().OnCollectMissingIncomeButtonPressed();  // the stage pop-ups wait behind it

        ui().CompleteLevel(c.amount, 0.0f);
        // Even with a delay of zero, the pop-up is looked at only after a frame has run.
        Frames(1);
        EXPECT_EQ(ui().levelCompletePopup->titleTMP->text, "Level Complete");
        EXPECT_EQ(ui().levelCompletePopup->descriptionTMP->text,
                  std::string("Congratulations on completing the level, here's ") + c.shown + ".");
    }
    ui().OpenBonusStagePopUp();
    EXPECT_EQ(ui().bonusStagePopup->titleTMP->text, "Bonus Stage");
    EXPECT_EQ(ui().bonusStagePopup->descriptionTMP->text,
              "Would you like to play a Bonus Level for extra fun and rewards?");
}

TEST_F(UIManagerTest, TheWelcomeBackPayoutIsTheUnroundedAmount) {
    Launch();
    const float money = gm().money;
    gm().currentMissingMoney = 2.5f;
    ui().OpenWelcomeBackPopup(2.5f);
    ui().OnCollectMissingIncomeButtonPressed();
    EXPECT_EQ(gm().money, money + 2.0f) << "AddMoney rounds 2.5 to even, not the pop-up";
    EXPECT_FALSE(ui().missingIncomePopup->IsShown());
    EXPECT_FALSE(ui().isWelcomeBackPopupOpen);
}

TEST_F(UIManagerTest, TheLevelCompletePopUpWaitsItsDelayInGameTime) {
    Launch();
    // The delay is one second. Half a second passes, the three seconds at time scale zero add
    // nothing, and 0.45 s more make 0.95 s, still too early; the last 0.1 s brings it to 1.05 s.
    ui().CompleteLevel(100.0f, 1.0f);
    Seconds(0.5f);
    Time::timeScale = 0.0f;  // an ad plays
    Seconds(3.0f);
    Time::timeScale = 1.0f;
    Seconds(0.45f);
    EXPECT_FALSE(ui().levelCompletePopup->IsShown());
    Seconds(0.1f);
    EXPECT_TRUE(ui().levelCompletePopup->IsShown());
    EXPECT_TRUE(ui().isLevelCompletePopupOpen);
    EXPECT_EQ(ui().levelCompleteAmount, 100.0f);
}

TEST_F(UIManagerTest, TheWaterBarShowsTheLevelOverTheGoalAndColoursTheStageAsItFills) {
    Launch();
    Seconds(0.2f);  // past the start-up fix of the bar
    Camera& grey = engine->GetScene().CreateObject("GreyScaler").AddComponent<Camera>();
    // The test puts its own camera into the active stage, so the grey weight can be read directly.
    // The weight is one minus the filled share of the bar.
    gm().activeStage->greyScaler = &grey;
    gm().enableProgressiveColorization = true;

    // Setting a new goal also puts the bar back to empty, in the text as well as the slider.
    ui().SetMaxWaterLevel(1500000.0f);
    EXPECT_EQ(ui().waterLevelTMP->text, "0<br>1.5m");
    EXPECT_EQ(ui().waterLevelSlider->GetValue(), 0.0f);
    EXPECT_EQ(grey.greyScaleWeight, 1.0f) << "an empty pool is grey";

    // The second argument is how long the bar takes to get there. The text changes at once, while
    // the slider is read only after 0.3 s, when it stands at 375,000 / 1,500,000 = 0.25 and the
    // grey weight at 0.75.
    ui().UpdateWaterLevel(375000.0f, 0.25f);
    EXPECT_EQ(ui().waterLevelTMP->text, "375,000<br>1.5m");
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(ui().waterLevelSlider->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(grey.greyScaleWeight, 0.75f);

    // With a duration of zero the slider and the colour are in place without a frame being run.
    ui().UpdateWaterLevel(1500000.0f, 0.0f);
    EXPECT_EQ(ui().waterLevelSlider->GetValue(), 1.0f);
    EXPECT_EQ(grey.greyScaleWeight, 0.0f) << "a full pool is in full colour";

    gm().enableProgressiveColorization = false;
    // An empty pool would turn the stage fully grey, a weight of 1, if colouring were still on;
    // the weight staying at 0 shows that the camera is left alone.
    ui().UpdateWaterLevel(0.0f, 0.0f);
    EXPECT_EQ(grey.greyScaleWeight, 0.0f);
}

TEST_F(UIManagerTest, AtTheFirstFrameTheBarIsFullForAMomentAndTheOffersAreHidden) {
    // The level has to be in the save before the launch. With 20 of 40 the bar settles at 0.5, but
    // the first frame shows it full.
    store->SaveFloat("currentWaterLevel", 20.0f);
    Launch();  // goal 40
    EXPECT_FALSE(ui().doubleMoneyButton->IsActiveSelf());
    EXPECT_FALSE(ui().dualAdButton->IsActiveSelf());
    EXPECT_EQ(ui().waterLevelSlider->GetValue(), 1.0f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(ui().waterLevelSlider->GetValue(), 0.5f);
    EXPECT_EQ(ui().camPP, gm().mainCam);
}

TEST_F(UIManagerTest, TheDoubleMoneyCounterShowsARunningWindowOnly) {
    Launch();
    // The first argument is the length of the window and the second the time left in it. With
    // nothing left the length is still stored, but the counter stays hidden.
    ui().SetDoubleMoneyMaxValue(30.0f, 0.0f);
    EXPECT_EQ(ui().maxDoubleMoneyValue, 30.0f);
    EXPECT_FALSE(ui().doubleMoneyCounterGO->IsActiveSelf());
    Seconds(0.3f);
    EXPECT_EQ(ui().moneyTMP->color, glm::vec4(1.0f));

    ui().SetDoubleMoneyMaxValue(30.0f, 10.0f);
    EXPECT_TRUE(ui().doubleMoneyCounterGO->IsActiveSelf());
    // Ten of thirty seconds are left, so a third of the circle is filled.
    EXPECT_FLOAT_EQ(ui().doubleMoneyTimerCircle->fillAmount, 1.0f / 3.0f);
    // The text colour is read only after 0.3 s, here and after the window ends, to give the change
    // time to finish.
    Seconds(0.3f);
    EXPECT_EQ(ui().moneyTMP->color, UIManager::DoubleMoneyGold);

    ui().DoubleMoneyTimeEnd();
    EXPECT_FALSE(ui().doubleMoneyCounterGO->IsActiveSelf());
    Seconds(0.3f);
    EXPECT_EQ(ui().moneyTMP->color, glm::vec4(1.0f));
}

TEST_F(UIManagerTest, TheMoneyTextFollowsTheMoneyInShortScale) {
    Launch();
    // Adding the difference makes the total 2.5 million whatever the launch started with.
    gm().AddMoney(2500000.0f - gm().money);
    EXPECT_EQ(ui().moneyTMP->text, "2.5m");
}

TEST_F(UIManagerTest, AStageCompletionHidesTheDisplayThroughItsAnimator) {
    Launch();
    ui().StageComplete();
    // The trigger is read straight after the call, before another frame can run the animator.
    EXPECT_TRUE(ui().uiAnim->IsTriggerSet("hideForComplete"));
    ui().ToggleTutorial(false);
    EXPECT_FALSE(ui().tutorialGO->IsActiveSelf());
    ui().ToggleTutorial(true);
    EXPECT_TRUE(ui().tutorialGO->IsActiveSelf());
}

TEST_F(UIManagerTest, ThePopUpsButtonsArePressedByTheirNames) {
    Launch();
    const float money = gm().money;
    // The pop-up is opened by hand here, so the amount owed is set on the game manager as well, to
    // the same value.
    gm().currentMissingMoney = 40.0f;
    ui().OpenWelcomeBackPopup(40.0f);
    Press("missingIncomePopup.bonusButton");
    EXPECT_EQ(ui().adRewardType, AdRewardType::None) << "no video is ready: not pressable";
    // The main button is locked for a short while after the pop-up opens; this outlasts the lock.
    Seconds(0.8f);
    EXPECT_TRUE(Press("missingIncomePopup.mainButton"));
    EXPECT_EQ(gm().money, money + 40.0f);
    EXPECT_FALSE(ui().missingIncomePopup->IsShown());

    ui().OpenBonusStagePopUp();
    Seconds(0.8f);
    EXPECT_TRUE(Press("bonusStagePopup.mainButton"));
    EXPECT_FALSE(ui().isBonusStagePopupOpen);
    EXPECT_TRUE(PersistentObject::Instance->IsTransitionPending());
}

// With no video ready a pop-up leaves its main button as it was: the scene must hand it over
// locked, or the first showing after a launch takes a press at once.
TEST_F(UIManagerTest, OnAFirstShowingWithNoVideoEachMainButtonWaitsItsShortDelay) {
    struct Case {
        const char* name;
        // A pointer to the manager's member, not to the pop-up itself, because each case launches
        // a new engine and the pop-ups of the previous one are gone.
        PopUpScript* UIManager::*popup;
        void (*open)(UIManager&);
    };
    const Case cases[] = {
        {"missingIncomePopup", &UIManager::missingIncomePopup,
         [](UIManager& ui) { ui.OpenWelcomeBackPopup(40.0f); }},
        {"levelCompletePopup", &UIManager::levelCompletePopup,
         [](UIManager& ui) { ui.CompleteLevel(10.0f, 0.0f); }},
        {"bonusStagePopup", &UIManager::bonusStagePopup,
         [](UIManager& ui) { ui.OpenBonusStagePopUp(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a launch of its own, so the pop-up it opens is being shown for the first
        // time.
        engine.reset();
        Launch();
        PopUpScript& popup = *(ui().*c.popup);
        c.open(ui());
        Frames(1);
        ASSERT_TRUE(popup.IsShown());
        EXPECT_FALSE(popup.mainButton->IsInteractable()) << "usable at once";
        Seconds(0.8f);
        EXPECT_TRUE(popup.mainButton->IsInteractable());
    }
}

// Collect and the bonus-stage offer's Play! sit at the same spot: the second tap of a quick
// double tap on Collect lands on an offer the player has not seen yet.
TEST_F(UIManagerTest, AQuickDoubleTapOnCollectDoesNotAlsoTakeTheBonusStageOfferedInItsPlace) {
    UseAds();
    SaveGameplay(1);
    Launch();
    // A goal of one unit lets the stage be completed by ordinary play in little time.
    gm().activeStage->waterLevelGoal = 1.0f;
    ASSERT_TRUE(PlayUntilComplete());
    // Four seconds let the pop-up appear and its main button unlock, which the next line confirms.
    AdFrames(60 * 4);
    ASSERT_TRUE(ui().levelCompletePopup->mainButton->IsInteractable());
    // The position is taken while the pop-up is up, because the same point is tapped again after
    // Collect has replaced it with the offer.
    const glm::vec2 collect = ui().levelCompletePopup->mainButton->GetGameObject()
                                  .GetComponent<RectTransform>()
                                  ->GetScreenRect()
                                  .Center();
    Tap(collect);
    ASSERT_TRUE(ui().isBonusStagePopupOpen);
    const glm::vec2 play = ui().bonusStagePopup->bonusButton->GetGameObject()
                               .GetComponent<RectTransform>()
                               ->GetScreenRect()
                               .Center();
    // The offer's button already counts as interactable, so what turns the second tap away must be
    // something other than the button's lock.
    ASSERT_TRUE(ui().bonusStagePopup->bonusButton->IsInteractable());
    // If a layout change moved the buttons apart, the second tap would miss the offer and the
    // checks after it would pass without testing anything.
    ASSERT_LT(glm::length(play - collect), 20.0f) << "the two buttons no longer overlap";

    Tap(collect);
    AdFrames(1);
    EXPECT_NE(ui().adRewardType, AdRewardType::BonusStage);
    EXPECT_FALSE(ads->IsShowing());

    // A moment later the offer takes a deliberate tap.
    AdFrames(30);
    // The same tap is accepted after half a second more, so the offer only held back the early
    // one.
    Tap(play);
    EXPECT_EQ(ui().adRewardType, AdRewardType::BonusStage);
}

TEST_F(UIManagerTest, TheLevelCompleteRewardTripledThroughTheOnScreenAd) {
    UseAds();
    Launch();
    const float money = gm().money;
    // No delay, so that a single frame is enough to bring the pop-up up.
    ui().CompleteLevel(gm().activeStage->levelReward, 0.0f);
    AdFrames(1);
    EXPECT_FALSE(ui().levelCompletePopup->mainButton->IsInteractable())
        << "locked while the better offer shows";
    ASSERT_TRUE(Press("levelCompletePopup.bonusButton"));
    AdFrames(1);
    ASSERT_TRUE(ads->IsShowing());
    ASSERT_EQ(Time::timeScale, 0.0f);
    // The ad covers the screen: a touch on the pop-up's button beneath does not reach it (a
    // second show asked for would fail and resume the game under the ad).
    const RectTransform& bonus =
        *ui().levelCompletePopup->bonusButton->GetGameObject().GetComponent<RectTransform>();
    Tap(bonus.GetScreenRect().Center());
    AdFrames(1);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(Press(AdService::CloseButtonName)) << "no close button at first";
    // Seventy frames run past the one-second clip. The tripled reward is already paid at that
    // point, before the ad is closed.
    AdFrames(70);
    EXPECT_EQ(gm().money, money + 3.0f * gm().activeStage->levelReward);
    EXPECT_TRUE(Press(AdService::CloseButtonName));
    // The game resumes its normal time scale within one frame of the close button being pressed.
    AdFrames(1);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(UIManagerTest, TheUpgradeButtonsArePressedByTheirNames) {
    Launch();
    gm().AddMoney(1000.0f);
    // The levels are noted after the launch and compared as differences, so the test does not
    // depend on the levels a game starts with.
    const int speed = um().currentSpawnRateLevel;
    const int size = um().currentDropletSizeLevel;
    const int income = um().currentIncomeLevel;
    EXPECT_TRUE(Press("Speed.upgradeButton"));
    EXPECT_TRUE(Press("Size.upgradeButton"));
    EXPECT_TRUE(Press("Income.upgradeButton"));
    EXPECT_EQ(um().currentSpawnRateLevel, speed + 1);
    EXPECT_EQ(um().currentDropletSizeLevel, size + 1);
    EXPECT_EQ(um().currentIncomeLevel, income + 1);
    // A press reports false when the widget cannot be pressed, which is how the missing offer is
    // seen here.
    EXPECT_FALSE(Press("Speed.adUpgradeButton")) << "no free upgrade on offer";
}

}  // namespace

// The upgrade buttons on the smallest scene that shows them: a still gameplay manager, the upgrade
// economy, and one button per upgrade with its widgets and its animated free-upgrade ad offer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"
#include "upgrades/SpecificUpgradeButton.h"
#include "upgrades/UpgradeButtonData.h"
#include "upgrades/UpgradeManager.h"

namespace {

// What one button is made of, for the tests to look at.
struct ButtonParts {
    // These are borrowed pointers into objects the scene created. They stay usable until the
    // engine is reset, so a test must not read them after that.
    SpecificUpgradeButton* button = nullptr;
    UpgradeButtonData* data = nullptr;
    Text* title = nullptr;
    Text* level = nullptr;
    Text* cost = nullptr;
    Image* image = nullptr;
    Button* buy = nullptr;
    Button* ad = nullptr;
    GameObject* adOffer = nullptr;
    Animator* adAnim = nullptr;
};

// Builds the scene afresh for each test and drives it by hand. A test changes money or raises a
// static event, steps frames with Run, then looks at the widgets through ButtonParts. Clock,
// input, events and the current services are global, which is why SetUp and TearDown reset or
// replace them around each test.
class UpgradeButtonScene : public ::testing::Test {
protected:
    // The services are made current before the scene is built, so code that runs during scene
    // building or in the first frame already finds the recording haptics and the local analytics.
    // The single frame at the end must come after LoadScene, since the texts and prices the tests
    // start from appear only then.
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        analytics = std::make_unique<AnalyticsService>("");
        AnalyticsService::SetCurrent(analytics.get());
        auto recorder = std::make_unique<RecordingHapticsBackend>();
        // The raw pointer has to be taken before the move, because the local unique_ptr is empty
        // afterwards. From then on hapticsService keeps the recorder alive.
        haptics = recorder.get();
        hapticsService = std::make_unique<Haptics>(std::move(recorder));
        Haptics::SetCurrent(hapticsService.get());
        engine = std::make_unique<Engine>();
        engine->LoadScene([this](Scene& scene) {
            gm = &scene.CreateObject("GameplayManager").AddComponent<GameplayManager>();
            // With no money, the buy buttons come out of the first frame disabled, so a test has
            // to raise the money before it can press one.
            gm->money = 0.0f;
            scene.CreateObject("UIManager").AddComponent<UIManager>();
            UpgradeManager& economy =
                scene.CreateObject("UpgradeManager").AddComponent<UpgradeManager>();
            // Prices 20, 40, 63, 89, ... after levels 0, 1, 2, 3.
            economy.baseSpawnRate = 30.0f;
            economy.spawnRatePerLevel = 6.0f;
            economy.baseDropletSize = 1.0f;
            economy.dropletSizePerLevel = 1.0f;
            economy.baseIncome = 1.0f;
            economy.incomePerLevel = 1.0f;
            economy.ugpradeCostPerLevel = 10.0f;
            // This order fixes the indexes used throughout: buttons[0] is Speed, buttons[1] is
            // Size and buttons[2] is Income. Changing it breaks speed() and the expected lists of
            // the tests.
            for (UpgradeType type : {UpgradeType::Speed, UpgradeType::Size, UpgradeType::Income}) {
                buttons.push_back(MakeButton(scene, type));
            }
        });
        Run(Frame);                  // every Start: each button gets level 0 and the price 20
        gm->isLevelComplete = true;  // a still game: no timers, no spawns, only what a test does
    }

    // The engine goes first, so the scene's components are destroyed while the analytics and
    // haptics services still exist. After this gm, haptics and the pointers in buttons no longer
    // point at anything live.
    void TearDown() override {
        engine.reset();
        AnalyticsService::SetCurrent(nullptr);
        analytics.reset();
        hapticsService.reset();
        Time::Reset();
        Input::Reset();
    }

    // Creates a root with the button logic and a child "Widgets" that holds the data component and
    // its parts. Nothing here hands the data component to the button, so the parent and child
    // relation is all that ties them together.
    static ButtonParts MakeButton(Scene& scene, UpgradeType type) {
        static const char* const titles[] = {"Speed", "Size", "Income"};
        // The enum value is the index into titles, so this holds only while Speed, Size and Income
        // are 0, 1 and 2.
        const char* title = titles[static_cast<int>(type)];
        ButtonParts parts;
        GameObject& root = scene.CreateObject(std::string(title) + "Button");
        parts.button = &root.AddComponent<SpecificUpgradeButton>();
        parts.button->upgradeType = type;
        parts.button->buttonTitle = title;
        parts.button->buttonSprite = std::string("icon-") + title;
        GameObject& widgets = scene.CreateObject("Widgets", &root.transform);
        parts.data = &widgets.AddComponent<UpgradeButtonData>();
        parts.title = &scene.CreateObject("Title", &widgets.transform).AddComponent<Text>();
        parts.level = &scene.CreateObject("Level", &widgets.transform).AddComponent<Text>();
        parts.cost = &scene.CreateObject("Cost", &widgets.transform).AddComponent<Text>();
        parts.image = &scene.CreateObject("Picture", &widgets.transform).AddComponent<Image>();
        parts.buy = &scene.CreateObject("Buy", &widgets.transform).AddComponent<Button>();
        parts.adOffer = &scene.CreateObject("AdOffer", &widgets.transform);
        parts.adAnim = &parts.adOffer->AddComponent<Animator>();
        GameObject& adButton = scene.CreateObject("AdButton", &parts.adOffer->transform);
        parts.ad = &adButton.AddComponent<Button>();
        // Both the ad button and the offer around it start switched off, so an offer seen later
        // was switched on by the code under test.
        adButton.SetActive(false);
        parts.adOffer->SetActive(false);
        // The data component reaches its widgets through these pointers. They are set while the
        // scene is being built, before the first frame uses them.
        parts.data->titleTMP = parts.title;
        parts.data->levelTMP = parts.level;
        parts.data->costTMP = parts.cost;
        parts.data->upgradeImage = parts.image;
        parts.data->upgradeButton = parts.buy;
        parts.data->adUpgradeButton = parts.ad;
        parts.data->adUpgradeGO = parts.adOffer;
        parts.data->adUpgradeAnim = parts.adAnim;
        return parts;
    }

    // Rounds to the nearest whole frame, since a plain cast could lose a frame when the division
    // lands just under an integer. Run(1.15f) is 69 frames and Run(0.05f) is 3.
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / Frame));
        for (int i = 0; i < frames; ++i) {
            engine->Step(Frame);
        }
    }

    // A money change as the gameplay manager announces it.
    void SetMoney(float money) {
        // The field and the event must agree: a purchase subtracts from the field, while the event
        // tells listeners about the new amount. Setting the field first means a listener that
        // reads it sees the new value.
        gm->money = money;
        GameplayManager::OnMoneyChanged.Raise(money);
    }

    // The names of the suggested-offer events sent since the last call.
    std::vector<std::string> SuggestedOffers() {
        // Taking the events also empties the service's list, so events of other kinds are dropped
        // here too, and a second call straight after finds nothing.
        std::vector<std::string> names;
        for (const AnalyticsEvent& event : analytics->TakeRecentEvents()) {
            if (event.name.find(":Suggested:") != std::string::npos) {
                names.push_back(event.name);
            }
        }
        return names;
    }

    // The offer object and the ad button inside it carry separate active flags and both start off,
    // so one flag alone would not prove that the player has a button to press.
    static bool IsOfferShown(const ButtonParts& parts) {
        return parts.adOffer->IsActiveSelf() && parts.ad->GetGameObject().IsActiveSelf();
    }

    ButtonParts& speed() { return buttons[0]; }

    static constexpr float Frame = 1.0f / 60.0f;
    // Left to themselves, members are destroyed in reverse order and the engine would go last.
    // TearDown resets it explicitly to put it first.
    std::unique_ptr<Engine> engine;
    GameplayManager* gm = nullptr;
    RecordingHapticsBackend* haptics = nullptr;
    std::unique_ptr<Haptics> hapticsService;
    std::unique_ptr<AnalyticsService> analytics;
    std::vector<ButtonParts> buttons;
};

TEST_F(UpgradeButtonScene, StartUpShowsEachButtonsTitlePictureLevelAndPrice) {
    const char* const titles[] = {"Speed", "Size", "Income"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(buttons[i].title->text, titles[i]);
        EXPECT_EQ(buttons[i].image->iconName, std::string("icon-") + titles[i]);
        EXPECT_EQ(buttons[i].level->text, "Lvl.0");
        EXPECT_EQ(buttons[i].cost->text, "$20");
        EXPECT_FALSE(buttons[i].buy->IsInteractable()) << "no money yet";
    }
}

// The event is raised directly, so level and price need not fit the price formula. Just the Size
// button may react, and its neighbours must keep the texts of the first frame.
TEST_F(UpgradeButtonScene, LevelAndPriceTextsFollowTheEventForTheirOwnUpgradeOnly) {
    struct Case {
        int level;
        float price;
        const char* levelText;
        const char* costText;
    };
    // Large prices are cut, not rounded: 1,234,567 shows as 1.234m although 1.2346 would round to
    // 1.235. 12,345 is still written out in full, and 2.5b carries no trailing zeros.
    const Case cases[] = {{0, 20.0f, "Lvl.0", "$20"},
                          {12, 1234567.0f, "Lvl.12", "$1.234m"},
                          {7, 12345.0f, "Lvl.7", "$12,345"},
                          {105, 2.5e9f, "Lvl.105", "$2.5b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelText);
        UpgradeManager::OnUpgradeUpdated.Raise(UpgradeType::Size, c.level, c.price);
        EXPECT_EQ(buttons[1].level->text, c.levelText);
        EXPECT_EQ(buttons[1].cost->text, c.costText);
        // The stored cost stays the exact number from the event, not the shortened one on the
        // label.
        EXPECT_EQ(buttons[1].data->GetCurrentCost(), c.price);
        EXPECT_EQ(speed().level->text, "Lvl.0");
        EXPECT_EQ(buttons[2].cost->text, "$20");
    }
}

TEST_F(UpgradeButtonScene, BuyButtonIsUsableExactlyWhileTheMoneyCoversThePrice) {
    struct Case {
        float money;
        bool isInteractable;
    };
    // The price is 20 throughout. An equal amount counts as enough, and the values go up and down
    // so that the button has to switch off again as well as on.
    const Case cases[] = {
        {19.99f, false}, {20.0f, true}, {20.01f, true}, {0.0f, false}, {1e9f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        SetMoney(c.money);
        EXPECT_EQ(speed().buy->IsInteractable(), c.isInteractable);
        // A new price tests the money again.
        UpgradeManager::OnUpgradeUpdated.Raise(UpgradeType::Speed, 0, 20.0f);
        EXPECT_EQ(speed().buy->IsInteractable(), c.isInteractable);
    }
}

TEST_F(UpgradeButtonScene, PressBuysALevelOfTheButtonsOwnUpgradeAndTheButtonEndsOnTheNewPrice) {
    // 45 pays for the first level at 20 but would not pay for 20 and then 40, so a single press
    // must leave this button disabled.
    SetMoney(45.0f);
    ASSERT_TRUE(speed().buy->IsInteractable());
    speed().buy->Click();
    // 45 - 20 leaves 25, short of the next price 40.
    EXPECT_EQ(gm->money, 25.0f);
    EXPECT_EQ(UpgradeManager::Instance->currentSpawnRateLevel, 1);
    EXPECT_EQ(UpgradeManager::Instance->currentDropletSizeLevel, 0);
    EXPECT_EQ(speed().level->text, "Lvl.1");
    EXPECT_EQ(speed().cost->text, "$40");
    EXPECT_FALSE(speed().buy->IsInteractable());
    EXPECT_TRUE(buttons[1].buy->IsInteractable()) << "25 still covers the other prices of 20";

    // This takes 25 down to 5. The Income price is still 20, so its button must refuse the next
    // click.
    buttons[1].buy->Click();
    EXPECT_EQ(UpgradeManager::Instance->currentDropletSizeLevel, 1);
    buttons[2].buy->Click();
    EXPECT_EQ(UpgradeManager::Instance->currentIncomeLevel, 0) << "5 left: the press is refused";
    EXPECT_EQ(gm->money, 5.0f);
}

TEST_F(UpgradeButtonScene, SetupReplacesBothPressActions) {
    int oldPresses = 0;
    int newPresses = 0;
    int adPresses = 0;
    // This call already replaces the action the button got at start-up, and the next one replaces
    // this. The callbacks refer to local counters, so nothing may press the button once the test
    // body has ended.
    speed().data->SetupButton([&] { ++oldPresses; }, [&] { ++adPresses; }, "A", "a",
                              UpgradeType::Speed);
    speed().data->SetupButton([&] { ++newPresses; }, [&] { ++adPresses; }, "B", "b",
                              UpgradeType::Income);
    // A disabled button ignores clicks, so the money must first cover the price of 20.
    SetMoney(100.0f);
    speed().buy->Click();
    EXPECT_EQ(oldPresses, 0);
    EXPECT_EQ(newPresses, 1);
    EXPECT_EQ(UpgradeManager::Instance->currentSpawnRateLevel, 0) << "the old action is gone";
    EXPECT_EQ(speed().title->text, "B");
    EXPECT_EQ(speed().image->iconName, "b");
    EXPECT_EQ(speed().data->GetButtonUpgradeType(), UpgradeType::Income);
}

// Calls the two press handlers directly instead of clicking, so whether the widgets are enabled or
// the offer is visible plays no part. Each handler should add one pulse, which makes two per pass.
TEST_F(UpgradeButtonScene, PressesPulseSoftlyOnlyWhileVibrationsAreOn) {
    for (bool isOff : {true, false}) {
        SCOPED_TRACE(isOff ? "vibrations off" : "vibrations on");
        haptics->Clear();
        gm->disableVibrations = isOff;
        SetMoney(1e6f);
        speed().button->OnUpgradeButtonPressed();
        speed().button->OnAdUpgradeButtonPressed();
        const std::vector<HapticType> expected =
            isOff ? std::vector<HapticType>{}
                  : std::vector<HapticType>{HapticType::SoftImpact, HapticType::SoftImpact};
        EXPECT_EQ(haptics->GetPlayed(), expected);
    }
}

TEST_F(UpgradeButtonScene, FreeUpgradeOfferedWhileAffordableShowsNothingUntilTheMoneyFallsShort) {
    // 30 covers the price of 20, so the offer is available but not due, and even two seconds of
    // waiting must bring nothing up.
    SetMoney(30.0f);
    GameplayManager::OnFreeUpgradeAvailable.Raise(true);
    Run(2.0f);
    EXPECT_FALSE(IsOfferShown(speed()));
    EXPECT_TRUE(SuggestedOffers().empty());

    SetMoney(10.0f);
    // The fall to 10 starts the 1.2 s wait. The checks sit on either side of it, at 1.15 s and
    // 1.25 s.
    Run(1.15f);
    EXPECT_FALSE(IsOfferShown(speed()));
    Run(0.1f);
    EXPECT_TRUE(IsOfferShown(speed()));
    EXPECT_TRUE(IsOfferShown(buttons[1]));
    EXPECT_TRUE(IsOfferShown(buttons[2]));
    // Each button reports its own offer once, on stage 0, though several waits overlapped.
    const std::vector<std::string> expected{"Rewarded:FreeSpeedUpgrade:Suggested:0",
                                            "Rewarded:FreeSizeUpgrade:Suggested:0",
                                            "Rewarded:FreeIncomeUpgrade:Suggested:0"};
    EXPECT_EQ(SuggestedOffers(), expected);
    SetMoney(12.0f);
    Run(2.0f);
    EXPECT_TRUE(SuggestedOffers().empty()) << "an offer on screen is not reported again";
}

TEST_F(UpgradeButtonScene, OfferAppearsOnlyIfStillDueAfterTheWait) {
    struct Case {
        const char* name;
        bool isWithdrawn;
        float moneyDuringWait;
        bool isShown;
    };
    const Case cases[] = {{"left alone", false, 10.0f, true},
                          {"offer withdrawn", true, 10.0f, false},
                          {"money reached the price", false, 20.0f, false},
                          {"money went up but still short", false, 19.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMoney(10.0f);
        GameplayManager::OnFreeUpgradeAvailable.Raise(true);
        // Stops halfway through the wait, so the change that follows falls between its start and
        // its end.
        Run(0.6f);
        if (c.isWithdrawn) {
            GameplayManager::OnFreeUpgradeAvailable.Raise(false);
        }
        SetMoney(c.moneyDuringWait);
        Run(0.65f);  // past the 1.2 s of the first run, not of the one the money change started
        EXPECT_EQ(IsOfferShown(speed()), c.isShown);
        // All three buttons have the same price and see the same money, so a due offer is reported
        // three times, once per button.
        EXPECT_EQ(SuggestedOffers().size(), c.isShown ? 3u : 0u) << "reported only when shown";
        // Back to a clean state for the next case.
        GameplayManager::OnFreeUpgradeAvailable.Raise(false);
        // Long enough for any wait still running to end without an offer and for the hide
        // animation to finish, so neither leaks into the next case.
        Run(2.0f);
        ASSERT_FALSE(IsOfferShown(speed()));
    }
}

TEST_F(UpgradeButtonScene, ShownOfferHidesWithItsAnimationWhenTheMoneyCatchesUp) {
    for (bool isWithdrawn : {false, true}) {
        SCOPED_TRACE(isWithdrawn ? "offer withdrawn" : "money reached the price");
        SetMoney(5.0f);
        GameplayManager::OnFreeUpgradeAvailable.Raise(true);
        Run(1.3f);
        ASSERT_TRUE(IsOfferShown(speed()));
        // On the second pass this also shows that the trigger from the first hide has been
        // cleared.
        ASSERT_FALSE(speed().adAnim->IsTriggerSet("hide"));

        if (isWithdrawn) {
            GameplayManager::OnFreeUpgradeAvailable.Raise(false);
        } else {
            SetMoney(20.0f);
        }
        EXPECT_TRUE(speed().adAnim->IsTriggerSet("hide"));
        // The trigger is set at once, but the objects stay active until the animation is over:
        // still shown at 0.3 s, gone at 0.35 s.
        Run(0.3f);
        EXPECT_TRUE(IsOfferShown(speed())) << "the hide animation plays for 0.33 s";
        Run(0.05f);
        EXPECT_FALSE(speed().adOffer->IsActiveSelf());
        EXPECT_FALSE(speed().ad->GetGameObject().IsActiveSelf());
        GameplayManager::OnFreeUpgradeAvailable.Raise(false);
        Run(2.0f);
    }
}

// With no offer on screen there is nothing to hide, so neither the trigger nor a timed sequence
// may start, however often money or availability changes.
TEST_F(UpgradeButtonScene, OfferThatIsNotShowingIsNotAnimated) {
    SetMoney(50.0f);
    GameplayManager::OnFreeUpgradeAvailable.Raise(false);
    SetMoney(60.0f);
    EXPECT_FALSE(speed().adAnim->IsTriggerSet("hide"));
    EXPECT_EQ(speed().data->RunningSequenceCount(), 0u);
}

// The wait runs on scaled time. 0.6 s pass before the pause, the 5 s at scale zero add nothing,
// and 0.55 s more make 1.15 s, still short of 1.2 s. The last 0.1 s crosses it.
TEST_F(UpgradeButtonScene, PauseForAnAdHoldsTheOffersWait) {
    SetMoney(10.0f);
    GameplayManager::OnFreeUpgradeAvailable.Raise(true);
    Run(0.6f);
    Time::timeScale = 0.0f;
    Run(5.0f);
    EXPECT_FALSE(IsOfferShown(speed()));
    Time::timeScale = 1.0f;
    Run(0.55f);
    EXPECT_FALSE(IsOfferShown(speed()));
    Run(0.1f);
    EXPECT_TRUE(IsOfferShown(speed()));
}

TEST_F(UpgradeButtonScene, TakingTheFreeUpgradeHidesEveryButtonsOffer) {
    SetMoney(5.0f);
    GameplayManager::OnFreeUpgradeAvailable.Raise(true);
    Run(1.3f);
    gm->DisableFreeUpgrade();
    // Longer than the 0.33 s hide animation, so the objects themselves must be off by now.
    Run(0.4f);
    for (const ButtonParts& parts : buttons) {
        EXPECT_FALSE(IsOfferShown(parts));
    }
}

TEST_F(UpgradeButtonScene, AdButtonAsksTheAdFlowForAFreeLevelOfItsUpgrade) {
    const AdRewardType expected[] = {AdRewardType::FreeSpeedUpgrade, AdRewardType::FreeSizeUpgrade,
                                     AdRewardType::FreeIncomeUpgrade};
    SetMoney(5.0f);
    GameplayManager::OnFreeUpgradeAvailable.Raise(true);
    Run(1.3f);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        // Cleared before each click, so a value left by the previous button cannot satisfy the
        // check.
        UIManager::Instance->adRewardType = AdRewardType::None;
        // Also shows that pressing one button's ad leaves the offers of the buttons after it in
        // place.
        ASSERT_TRUE(IsOfferShown(buttons[i]));
        buttons[i].ad->Click();
        EXPECT_EQ(UIManager::Instance->adRewardType, expected[i]);
    }
}

}  // namespace

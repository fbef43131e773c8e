// The rewarded-ad flow on the game scene, with the house-ads service, an in-memory analytics log,
// a silent audio manager and a haptics recorder: the pending reward, the pause around a video,
// each row of the reward dispatch and the analytics names of an offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../gameplay/CoreLoopFixture.h"
#include "droplets/BonusDroplet.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/AudioManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/ui/Text.h"
#include "shop/DropletAnimationType.h"
#include "ui/PopUpScript.h"

namespace {

// A special droplet that only counts how often the ad flow rewards it.
class CountingDroplet : public BonusDroplet {
public:
    // Separates a droplet the flow paid from one it passed over: 1 after a tapped droplet's
    // reward, 0 when the droplet left the run first.
    int rewardedCount = 0;
    void DropletRewarded() override { ++rewardedCount; }
};

// Tests drive the flow in two ways: AdFrames lets the ad service play a clip and send its own
// events, while raising the static AdService events by hand skips the clip. The second way suits
// AdFillMode::Never, where an offer stays pending for as long as the test needs.
class AdFlowTest : public CoreLoopFixture {
protected:
    void SetUp() override {
        CoreLoopFixture::SetUp();
        analytics = std::make_unique<AnalyticsService>("");
        AnalyticsService::SetCurrent(analytics.get());
        AudioManager::SetCurrent(&audio);
        auto recorder = std::make_unique<RecordingHapticsBackend>();
        // The raw pointer is taken before the move gives the recorder to Haptics; it stays usable
        // only while hapticsService lives.
        haptics = recorder.get();
        hapticsService = std::make_unique<Haptics>(std::move(recorder));
        Haptics::SetCurrent(hapticsService.get());
        UseAds(AdFillMode::Always);
    }

    void TearDown() override {
        // The base teardown runs first, while the services are still installed. After it, the ad
        // and analytics services are taken out as current before they are destroyed, so neither
        // pointer is left dangling.
        CoreLoopFixture::TearDown();
        AdService::SetCurrent(nullptr);
        ads.reset();
        AudioManager::SetCurrent(nullptr);
        AnalyticsService::SetCurrent(nullptr);
        analytics.reset();
        hapticsService.reset();
    }

    // A video is ready from the first tick on, or never.
    void UseAds(AdFillMode mode) {
        AdOptions options;
        options.fillMode = mode;
        // No load time together with the zero-length tick below makes a video available before the
        // first frame, so a test can make an offer right after this call.
        options.loadSeconds = 0.0f;
        options.clipSeconds = 2.0f;
        options.closeButtonDelaySeconds = 0.5f;
        // The old service is destroyed by the assignment below, so it must stop being the current
        // one first. This lets a test switch the fill mode halfway through.
        AdService::SetCurrent(nullptr);
        ads = std::make_unique<AdService>(options);
        AdService::SetCurrent(ads.get());
        ads->Tick(0.0f);
    }

    // Frames as a session runs them: the ad's events land before the engine's frame.
    void AdFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // The ad service gets the whole frame whatever Time::timeScale is, so a clip runs on
            // while the game it paused stands still.
            ads->Tick(Frame);
            engine->Step(Frame);
        }
    }

    // Drops the previous engine before the base fixture builds a new one, so a test can launch
    // several times in a loop. The events logged while launching are thrown away, which lets
    // RewardedEvents start with the test's own.
    void Launch() {
        engine.reset();
        CoreLoopFixture::Launch();
        analytics->TakeRecentEvents();
    }

    // The "Rewarded:" design events since the last call, in order.
    std::vector<std::string> RewardedEvents() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& event : analytics->TakeRecentEvents()) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test. Events that fail it are lost as well, because the log has already been taken;
            // a test that wants other kinds must read the log itself.
            if (event.kind == "design" && event.name.rfind("Rewarded:", 0) == 0) {
                EXPECT_EQ(event.value, 0.0f) << event.name;
                names.push_back(event.name);
            }
        }
        return names;
    }

    // Pays whatever ui().adRewardType holds at that moment. The AdReward is left at its defaults,
    // so the outcome depends on the pending type alone.
    static void RaiseRewarded() { AdService::OnRewardedVideoAdRewardedEvent.Raise(AdReward{}); }

    // The droplet belongs to the scene, not to the pool, so the reference holds until the object
    // is destroyed or the engine is reset.
    CountingDroplet& MakeDroplet(BonusDropletType type) {
        CountingDroplet& droplet =
            engine->GetScene().CreateObject("Counting").AddComponent<CountingDroplet>();
        droplet.bonusDropletType = type;
        return droplet;
    }

    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<AdService> ads;
    AudioManager audio;
    // Not owned: hapticsService holds the recorder, and this pointer is only for reading and
    // clearing what was played.
    RecordingHapticsBackend* haptics = nullptr;
    std::unique_ptr<Haptics> hapticsService;
};

TEST_F(AdFlowTest, AnOfferWithNoVideoStaysPendingUntilARewardedEventPaysIt) {
    UseAds(AdFillMode::Never);
    Launch();
    const int speedLevel = um().currentSpawnRateLevel;
    ui().StartFreeUpgradeAd(UpgradeType::Speed);
    // Two seconds of frames, as long as a whole clip would take, to show that the offer neither
    // expires nor pays itself.
    AdFrames(120);
    EXPECT_EQ(ui().adRewardType, AdRewardType::FreeSpeedUpgrade);
    // The name is built from the reward, the step and the stage number; a fresh launch is on stage
    // 0, hence the closing 0.
    EXPECT_EQ(RewardedEvents(), std::vector<std::string>{"Rewarded:FreeSpeedUpgrade:Triggered:0"})
        << "no opened, taken or failed event without a video";
    EXPECT_EQ(Time::timeScale, 1.0f);

    // A video that ends, closes or fails to show leaves the reward where it was.
    AdService::OnRewardedVideoAdEndedEvent.Raise();
    AdService::OnRewardedVideoAdClosedEvent.Raise("placement");
    AdService::OnRewardedVideoAdShowFailedEvent.Raise("reason");
    EXPECT_EQ(ui().adRewardType, AdRewardType::FreeSpeedUpgrade);

    RaiseRewarded();
    EXPECT_EQ(um().currentSpawnRateLevel, speedLevel + 1);
    EXPECT_EQ(ui().adRewardType, AdRewardType::None);
    // The first payment set the pending type back to None, so a second event finds nothing to pay.
    RaiseRewarded();
    EXPECT_EQ(um().currentSpawnRateLevel, speedLevel + 1) << "paid once";
}

// There is one slot for the pending reward, not a queue. The Income offer overwrites Speed in
// adRewardType, and the single rewarded event then raises the income level by one and leaves the
// spawn rate level as it was.
TEST_F(AdFlowTest, ASecondOfferReplacesTheFirstAndOnlyTheSecondIsPaid) {
    UseAds(AdFillMode::Never);
    Launch();
    const int speedLevel = um().currentSpawnRateLevel;
    const int incomeLevel = um().currentIncomeLevel;
    ui().StartFreeUpgradeAd(UpgradeType::Speed);
    ui().StartFreeUpgradeAd(UpgradeType::Income);
    EXPECT_EQ(ui().adRewardType, AdRewardType::FreeIncomeUpgrade);
    RaiseRewarded();
    EXPECT_EQ(um().currentSpawnRateLevel, speedLevel);
    EXPECT_EQ(um().currentIncomeLevel, incomeLevel + 1);
}

TEST_F(AdFlowTest, TheGameIsPausedWhileAVideoPlaysAndItsEndCardShowsAndResumedWhenItIsClosed) {
    for (const bool isWatchedToTheEnd : {true, false}) {
        SCOPED_TRACE(isWatchedToTheEnd ? "watched to the end" : "closed early");
        Launch();
        const float money = gm().money;
        // Watching to the end pays three times this amount: 10 becomes the 30 expected below.
        gm().currentMissingMoney = 10.0f;
        ui().OnBonusCollectMissingIncomeButtonPressed();
        // One frame is enough for the offered video to open, and its opening is what pauses the
        // game and the playlist.
        AdFrames(1);
        EXPECT_EQ(Time::timeScale, 0.0f);
        EXPECT_TRUE(audio.IsPlaylistPaused());
        // Game time stands still meanwhile: no droplet, timer or sequence moves.
        const double gameTime = Time::time;
        // With the frame above this is 41 frames, about 0.68 s: past the 0.5 s close button delay
        // but well short of the 2 s clip, so nothing has been paid yet.
        AdFrames(40);
        EXPECT_EQ(Time::time, gameTime);
        if (isWatchedToTheEnd) {
            // 131 frames in all, about 2.2 s, which takes the clip past its 2 s end, so the reward
            // arrives while the ad is still open.
            AdFrames(90);
            EXPECT_EQ(gm().money, money + 30.0f);
            EXPECT_EQ(ui().adRewardType, AdRewardType::None);
            // The end card is part of the ad: the game stays paused until the player closes it.
            AdFrames(120);
        }
        // Both ways meet here: the clip's end paid the reward but did not resume the game, so only
        // the close below may set the time scale back to 1.
        EXPECT_EQ(Time::timeScale, 0.0f);
        EXPECT_EQ(Time::time, gameTime);
        ads->Close();
        AdFrames(1);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_FALSE(audio.IsPlaylistPaused());
        // Closing early does not cancel the offer: the type stays pending, and a later rewarded
        // event would still pay it.
        if (!isWatchedToTheEnd) {
            EXPECT_EQ(gm().money, money) << "closing early pays nothing";
            EXPECT_EQ(ui().adRewardType, AdRewardType::MissingIncome);
        }
    }
}

TEST_F(AdFlowTest, AVideoThatFailsToShowReportsItAndResumesTheGame) {
    UseAds(AdFillMode::Never);
    Launch();
    // With no video this only records the pending reward and logs the triggered event; nothing
    // opens.
    ui().OnBonusLevelCompleteButtonPressed();
    ui().PauseGame();  // as a video already on its way would have
    // Asked for directly with none available, the service reports a failed show. That must undo
    // the pause and keep the reward pending.
    ads->ShowRewardedVideo();
    AdFrames(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(audio.IsPlaylistPaused());
    EXPECT_EQ(ui().adRewardType, AdRewardType::StageComplete);
    EXPECT_EQ(RewardedEvents(), (std::vector<std::string>{"Rewarded:StageComplete:Triggered:0",
                                                          "Rewarded:StageComplete:Failed:0"}));
}

TEST_F(AdFlowTest, EveryStepOfAnOfferIsReportedWithTheRewardAndTheStageNumber) {
    // The save has to be written before Launch, which reads the stage from it. A stage other than
    // 0 shows that the last part of the event name is the real number.
    SaveGameplay(3);
    Launch();
    ASSERT_EQ(gm().currentStageNum, 3);
    ui().StartFreeUpgradeAd(UpgradeType::Size);
    AdFrames(1);
    // 151 frames with the one before, about 2.5 s, so the 2 s clip has ended and the taken event
    // is logged.
    AdFrames(150);
    EXPECT_EQ(RewardedEvents(), (std::vector<std::string>{
                                    "Rewarded:FreeSizeUpgrade:Triggered:3",
                                    "Rewarded:FreeSizeUpgrade:Opened:3",
                                    "Rewarded:FreeSizeUpgrade:Taken:3",
                                }));
    // The end card is still open; it is closed so that the shop's offer below can open a video of
    // its own.
    ads->Close();
    AdFrames(1);

    // The shop names its item when triggered and only the reward afterwards.
    ui().OnShopButtonPressed("Backflip");
    AdFrames(1);
    EXPECT_EQ(RewardedEvents(), (std::vector<std::string>{
                                    "Rewarded:ShopPurchase_Backflip:Triggered:3",
                                    "Rewarded:ShopPurchase:Opened:3",
                                }));
    ads->Close();
    AdFrames(1);

    // A show that fails.
    UseAds(AdFillMode::Never);
    ui().OnDoubleMoneyButtonPressed();
    ads->ShowRewardedVideo();
    AdFrames(1);
    EXPECT_EQ(RewardedEvents(), (std::vector<std::string>{"Rewarded:DoubleMoney:Triggered:3",
                                                          "Rewarded:DoubleMoney:Failed:3"}));

    ui().RewardedSuggested("MissingIncome");
    // The failed show left DoubleMoney pending. Clearing it by hand shows that a rewarded event
    // with nothing pending is still logged as taken, under the name None.
    ui().adRewardType = AdRewardType::None;
    RaiseRewarded();
    EXPECT_EQ(RewardedEvents(), (std::vector<std::string>{"Rewarded:MissingIncome:Suggested:3",
                                                          "Rewarded:None:Taken:3"}));
}

TEST_F(AdFlowTest, TheSuggestedOffersOfThePopUpsGoOutWhetherOrNotAVideoIsReady) {
    // These suggestions ignore availability, unlike those of StartDoubleMoneyAd and StartDualAd,
    // which log nothing when no video is ready. Both modes must therefore give the same list.
    for (const AdFillMode mode : {AdFillMode::Always, AdFillMode::Never}) {
        UseAds(mode);
        Launch();
        ui().OpenWelcomeBackPopup(5.0f);
        ui().OnCollectMissingIncomeButtonPressed();  // the stage pop-ups wait behind it
        ui().OpenBonusStagePopUp();
        ui().CompleteLevel(100.0f, 0.5f);
        // 31 frames is just over the half second given to CompleteLevel, so the level-complete
        // suggestion is in the log by then.
        AdFrames(31);
        EXPECT_EQ(RewardedEvents(), (std::vector<std::string>{
                                        "Rewarded:MissingIncome:Suggested:0",
                                        "Rewarded:BonusStage:Suggested:0",
                                        "Rewarded:StageComplete:Suggested:0",
                                    }));
    }
}

// One table row for each reward type. A row prepares the game, the loop sets the pending type and
// raises the rewarded event, and the row then checks its own effect. A new reward type needs a row
// here.
TEST_F(AdFlowTest, EachPendingRewardPaysItsOwnRowAndIsThenCleared) {
    // The check is given the money as it stood after `before` ran, so what the preparation itself
    // earned does not count as reward.
    struct Row {
        const char* name;
        AdRewardType reward;
        std::function<void()> before;
        std::function<void(float moneyBefore)> check;
    };
    // Shared by the droplet rows: `before` sets it and `check` reads it, which is why the lambdas
    // capture it by reference. Each of those rows makes its own, since the previous row's droplet
    // went with its engine.
    CountingDroplet* droplet = nullptr;
    int purchasesAnnounced = 0;
    const Row rows[] = {
        {"nothing", AdRewardType::None, [] {},
         [this](float before) { EXPECT_EQ(gm().money, before); }},
        {"welcome back", AdRewardType::MissingIncome,
         [this]() {
             gm().currentMissingMoney = 50.0f;
             ui().OpenWelcomeBackPopup(50.0f);
         },
         [this](float before) {
             // Three times the missing money: 50 pays 150. The amount is then zeroed so that it
             // cannot be collected again.
             EXPECT_EQ(gm().money, before + 150.0f);
             EXPECT_EQ(gm().currentMissingMoney, 0.0f);
             EXPECT_FALSE(ui().missingIncomePopup->IsShown());
         }},
        {"level complete", AdRewardType::StageComplete,
         [this]() {
             ui().CompleteLevel(100.0f, 0.0f);
             // A delay of 0 still needs one frame before the pop-up is up, and the check needs it
             // shown to prove that the reward closes it.
             AdFrames(1);
         },
         [this](float before) {
             EXPECT_EQ(gm().money, before + 3.0f * gm().activeStage->levelReward);
             EXPECT_FALSE(ui().levelCompletePopup->IsShown());
             EXPECT_TRUE(PersistentObject::Instance->IsTransitionPending());
         }},
        {"double money", AdRewardType::DoubleMoney,
         [this]() {
             ui().StartDoubleMoneyAd();
             // Gives the button time to slide out to its end position, so that finding it at the
             // start position afterwards means the reward put it back.
             AdFrames(30);
         },
         [this](float) {
             UIManager& hud = ui();
             EXPECT_FALSE(hud.doubleMoneyButton->IsActiveSelf());
             EXPECT_EQ(hud.doubleMoneyButton->transform.GetPosition(),
                       hud.doubleMoneyAdStart->GetPosition())
                 << "back at rest at once, with no slide";
             EXPECT_TRUE(hud.doubleMoneyCounterGO->IsActiveSelf());
             // Compared before more frames run, while the bonus time is still exactly the full
             // amount.
             EXPECT_EQ(gm().doubleMoneyRemaining, gm().maxDoubleMoneyTime);
             // The counter's colour is not expected to be gold at once; it gets sixteen frames to
             // reach it.
             AdFrames(16);
             EXPECT_EQ(hud.moneyTMP->color, UIManager::DoubleMoneyGold);
         }},
        {"golden droplet", AdRewardType::GoldenDroplet,
         [this, &droplet]() {
             droplet = &MakeDroplet(BonusDropletType::GoldenDroplet);
             ui().BonusDropletPressed(droplet);
         },
         [this, &droplet](float) {
             EXPECT_EQ(droplet->rewardedCount, 1);
             // The remembered droplet is let go after paying, so no later reward can reach it.
             EXPECT_EQ(ui().tempBonusDroplet, nullptr);
         }},
        {"speed droplet", AdRewardType::DoubleSpeedDroplet,
         [this, &droplet]() {
             droplet = &MakeDroplet(BonusDropletType::DoubleSpeedDroplet);
             ui().BonusDropletPressed(droplet);
         },
         [this, &droplet](float) {
             EXPECT_GT(gm().speedBonusTimeRemaining, 0.0f);
             EXPECT_EQ(droplet->rewardedCount, 1);
         }},
        {"big droplet", AdRewardType::BigDroplet,
         [this, &droplet]() {
             droplet = &MakeDroplet(BonusDropletType::BigDroplet);
             ui().BonusDropletPressed(droplet);
         },
         [this, &droplet](float) {
             EXPECT_GT(gm().squadBonusSpawnsRemaining, 0);
             EXPECT_EQ(droplet->rewardedCount, 1);
         }},
        {"free income", AdRewardType::FreeIncomeUpgrade,
         [this]() { gm().freeUpgradeAvailable = true; },
         [this](float before) {
             EXPECT_EQ(um().currentIncomeLevel, 1);
             // A new game starts with the three levels at 0, so a sum of 0 for the other two shows
             // that the free level went to income alone.
             EXPECT_EQ(um().currentDropletSizeLevel + um().currentSpawnRateLevel, 0);
             EXPECT_EQ(gm().money, before) << "a free level costs nothing";
             EXPECT_FALSE(gm().freeUpgradeAvailable);
         }},
        {"free size", AdRewardType::FreeSizeUpgrade, [this]() { gm().freeUpgradeAvailable = true; },
         [this](float) {
             EXPECT_EQ(um().currentDropletSizeLevel, 1);
             EXPECT_EQ(um().currentIncomeLevel + um().currentSpawnRateLevel, 0);
             EXPECT_FALSE(gm().freeUpgradeAvailable);
         }},
        {"free speed", AdRewardType::FreeSpeedUpgrade,
         [this]() { gm().freeUpgradeAvailable = true; },
         [this](float) {
             EXPECT_EQ(um().currentSpawnRateLevel, 1);
             EXPECT_EQ(um().currentIncomeLevel + um().currentDropletSizeLevel, 0);
             EXPECT_FALSE(gm().freeUpgradeAvailable);
         }},
        {"bonus stage", AdRewardType::BonusStage, [this]() { ui().OpenBonusStagePopUp(); },
         [this](float) {
             EXPECT_FALSE(ui().bonusStagePopup->IsShown());
             const std::vector<int>& placements = gm().bonusStagePlacements;
             // The stage the bonus was taken on is recorded among the placements.
             EXPECT_NE(std::find(placements.begin(), placements.end(), gm().currentStageNum),
                       placements.end());
             EXPECT_TRUE(PersistentObject::Instance->IsTransitionPending());
         }},
        {"shop item", AdRewardType::ShopPurchase,
         [this, &purchasesAnnounced]() {
             purchasesAnnounced = 0;
             shop().SetTempPurchase(DropletAnimationType::Pirouette);
         },
         [this, &purchasesAnnounced](float) {
             // The purchase is stored as the stage number it was made on, not as a plain flag.
             EXPECT_EQ(shop().shopAnimations[DropletAnimationType::Pirouette],
                       gm().currentStageNum);
             EXPECT_EQ(purchasesAnnounced, 1);
         }},
    };
    // Subscribed once for the whole table: the event is static, so it carries on across the
    // engines of the rows. The counter is declared earlier and so outlives this subscription,
    // which captures it by reference.
    const Subscription purchases = UIManager::OnShopPurchaseComplete.Subscribe(
        [&purchasesAnnounced] { ++purchasesAnnounced; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The engine goes before the store is replaced, so nothing of the last row's scene runs
        // during the swap. The new store keeps the levels, money and purchases of one row from
        // changing the numbers of the next.
        engine.reset();
        store = std::make_unique<SaveStore>("");
        SaveStore::SetCurrent(store.get());
        Launch();
        AdFrames(1);
        row.before();
        const float money = gm().money;
        // Set directly over whatever `before` left pending, so a row tests the payment itself and
        // not the button that leads to it.
        ui().adRewardType = row.reward;
        RaiseRewarded();
        EXPECT_EQ(ui().adRewardType, AdRewardType::None);
        row.check(money);
    }
}

TEST_F(AdFlowTest, ADropletThatLeftTheRunBeforeItsVideoPaidIsLeftAloneButTheBonusStillComes) {
    Launch();
    // The droplet has to come from the pool here, because the case depends on the same object
    // being handed out twice.
    engine->GetPool().RegisterTemplate("CountingDroplet", [](Scene& scene) -> GameObject& {
        GameObject& root = scene.CreateObject("CountingDroplet");
        root.AddComponent<CountingDroplet>().bonusDropletType = BonusDropletType::BigDroplet;
        return root;
    });
    GameObject* object = engine->GetPool().Spawn("CountingDroplet", glm::vec3(0.0f),
                                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(object, nullptr);
    CountingDroplet& droplet = *object->GetComponent<CountingDroplet>();
    UseAds(AdFillMode::Never);
    ui().BonusDropletPressed(&droplet);
    // It lands meanwhile and comes out of the pool again as a droplet nobody tapped.
    engine->GetPool().Despawn(*object);
    // The pool returns the very same object, so its address is valid and it is active again.
    // Comparing pointers or checking for null could not tell that the tapped droplet is gone.
    ASSERT_EQ(engine->GetPool().Spawn("CountingDroplet", glm::vec3(0.0f),
                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f)),
              object);
    RaiseRewarded();
    EXPECT_EQ(droplet.rewardedCount, 0);
    // The bonus belongs to the player's reward and not to the droplet, so the squad still comes
    // when there is no droplet left to pay.
    EXPECT_GT(gm().squadBonusSpawnsRemaining, 0);
    EXPECT_EQ(ui().tempBonusDroplet, nullptr);

    // One destroyed with its scene objects: the reward must not reach it either.
    ui().BonusDropletPressed(&droplet);
    engine->GetScene().Destroy(*object);
    // From here on the test no longer reads `droplet`, whose object has been destroyed; only the
    // state of the UI is checked.
    AdFrames(1);
    RaiseRewarded();
    EXPECT_EQ(ui().tempBonusDroplet, nullptr);
}

TEST_F(AdFlowTest, TheDualOfferPaysTheFormAnnouncedLastAndNoSquadDuringABonusStage) {
    UseAds(AdFillMode::Never);
    Launch();
    ui().OnDualAdButtonPressed();
    EXPECT_EQ(ui().adRewardType, AdRewardType::DoubleSpeedDroplet) << "speed before any";
    // The argument picks the form: false offers the squad, paid as BigDroplet, and true offers the
    // speed bonus. Pressing the button turns the form announced last into the pending reward.
    ui().StartDualAd(false);
    ui().OnDualAdButtonPressed();
    EXPECT_EQ(ui().adRewardType, AdRewardType::BigDroplet);
    ui().StartDualAd(true);
    ui().OnDualAdButtonPressed();
    EXPECT_EQ(ui().adRewardType, AdRewardType::DoubleSpeedDroplet);

    gm().activeStage->isBonusStage = true;
    // Asks for the squad form, but the bonus stage turns it into the speed form.
    ui().StartDualAd(false);
    EXPECT_TRUE(ui().showSpeedAd) << "no squad offer during a bonus stage";
    EXPECT_EQ(RewardedEvents(), (std::vector<std::string>{
                                    "Rewarded:DoubleSpeedDroplet:Triggered:0",
                                    "Rewarded:BigDroplet:Triggered:0",
                                    "Rewarded:DoubleSpeedDroplet:Triggered:0",
                                }))
        << "no suggested event without a video";
}

TEST_F(AdFlowTest, TheDoubleMoneyOfferIsAnnouncedOnlyWithAVideoReady) {
    UseAds(AdFillMode::Never);
    Launch();
    ui().StartDoubleMoneyAd();
    EXPECT_FALSE(ui().doubleMoneyButton->IsActiveSelf());
    EXPECT_TRUE(RewardedEvents().empty());

    // Only the ad service is swapped and the game runs on, so availability is looked up at the
    // moment of the offer and not remembered from the launch.
    UseAds(AdFillMode::Always);
    haptics->Clear();
    ui().StartDoubleMoneyAd();
    EXPECT_TRUE(ui().doubleMoneyButton->IsActiveSelf());
    EXPECT_EQ(RewardedEvents(), std::vector<std::string>{"Rewarded:DoubleMoney:Suggested:0"});
    EXPECT_EQ(haptics->GetPlayed(), std::vector<HapticType>{HapticType::Failure})
        << "whatever the vibration setting";
    // The comparison below is exact, so the slide must have finished within these sixteen frames
    // and landed on its end point.
    AdFrames(16);
    EXPECT_EQ(ui().doubleMoneyButton->transform.GetPosition(),
              ui().doubleMoneyAdEnd->GetPosition());
}

TEST_F(AdFlowTest, AnInterstitialPausesAndItsCloseLoadsTheNextStageWithThePlainReward) {
    Launch();
    const float money = gm().money;
    AdService::OnInterstitialAdOpenedEvent.Raise();
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Read straight from the log, since RewardedEvents would drop an event of kind "ad".
    std::vector<AnalyticsEvent> events = analytics->TakeRecentEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "ad");
    AdService::OnInterstitialAdClosedEvent.Raise();  // no level-complete pop-up is shown
    EXPECT_EQ(Time::timeScale, 1.0f);
    // The level's reward is paid once here, against three times for a rewarded video on the
    // level-complete pop-up.
    EXPECT_EQ(gm().money, money + gm().activeStage->levelReward);
    EXPECT_TRUE(PersistentObject::Instance->IsTransitionPending());
}

TEST_F(AdFlowTest, TheHapticPulseOfAnOfferFollowsTheVibrationSetting) {
    UseAds(AdFillMode::Never);
    Launch();
    for (const bool isOff : {true, false}) {
        gm().disableVibrations = isOff;
        haptics->Clear();
        ui().OnBonusCollectMissingIncomeButtonPressed();
        ui().OnPlayBonusStageButtonPressed();
        ui().OnBonusLevelCompleteButtonPressed();  // never pulses
        // Three buttons are pressed and two of them pulse, so 2 with vibrations on and 0 with them
        // off.
        EXPECT_EQ(haptics->GetPlayed().size(), isOff ? 0u : 2u);
    }
}

}  // namespace

// The shop panel on the game scene with the house-ads service and an in-memory analytics log: the
// availability polling while no video is ready, the offer reported on each opening, the item
// markers and the purchase of an item through a rewarded video.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../gameplay/CoreLoopFixture.h"
#include "content/ShopPanelLayout.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/AudioManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shop/GenericShopButton.h"
#include "shop/ShopButtonData.h"
#include "shop/ShopParent.h"

namespace {

class ShopPanelTest : public CoreLoopFixture {
protected:
    void SetUp() override {
        CoreLoopFixture::SetUp();
        analytics = std::make_unique<AnalyticsService>("");
        AnalyticsService::SetCurrent(analytics.get());
        AudioManager::SetCurrent(&audio);
    }

    void TearDown() override {
        CoreLoopFixture::TearDown();
        AdService::SetCurrent(nullptr);
        ads.reset();
        AudioManager::SetCurrent(nullptr);
        AnalyticsService::SetCurrent(nullptr);
        analytics.reset();
    }

    // A service that brings a video after `loadSeconds`, or never.
    void UseAds(AdFillMode mode, float loadSeconds = 0.0f) {
        AdOptions options;
        options.fillMode = mode;
        options.loadSeconds = loadSeconds;
        options.clipSeconds = 1.0f;
        options.closeButtonDelaySeconds = 0.5f;
        AdService::SetCurrent(nullptr);
        ads = std::make_unique<AdService>(options);
        AdService::SetCurrent(ads.get());
        ads->Tick(0.0f);
    }

    void Launch() {
        CoreLoopFixture::Launch();
        analytics->TakeRecentEvents();
    }

    // Frames as a session runs them: the ad's events land before the engine's frame.
    void AdFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ads->Tick(Frame);
            engine->Step(Frame);
        }
    }
    void AdSeconds(float seconds) { AdFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    bool Press(const std::string& name) {
        return UiSystem::Get().PressWidget(engine->GetScene(), name);
    }

    ShopParent& shopPanel() {
        return *engine->GetScene().Find("ShopCanvas")->GetComponent<ShopParent>();
    }
    bool IsShown(const char* name) {
        const GameObject* object = engine->GetScene().Find(name);
        return object != nullptr && object->IsActiveInHierarchy();
    }
    ShopButtonData& ItemData(const std::string& item) {
        return *engine->GetScene().Find(item + ".shopButton")->GetComponent<ShopButtonData>();
    }

    std::vector<std::string> SuggestedEvents() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& event : analytics->TakeRecentEvents()) {
            if (event.name.find(":Suggested:") != std::string::npos) {
                names.push_back(event.name);
            }
        }
        return names;
    }

    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<AdService> ads;
    AudioManager audio;
};

const char* const Items[] = {"Backflip", "Pirouette",  "Frontflip",
                             "Shoes",    "Sunglasses", "Backpack"};

TEST_F(ShopPanelTest, WithNoVideoTheNoticeShowsAndTheTestRepeatsUntilOneIsReady) {
    UseAds(AdFillMode::Always, 0.55f);
    Launch();
    ASSERT_TRUE(Press(ShopPanelLayout::ShopToggleName));
    EXPECT_TRUE(shopPanel().IsShopOpen());
    EXPECT_TRUE(IsShown("unavailableShopGO"));
    EXPECT_FALSE(IsShown("availableShopGO"));

    AdSeconds(0.4f);
    EXPECT_TRUE(IsShown("unavailableShopGO")) << "still loading";
    EXPECT_TRUE(shopPanel().IsInvoking("CheckShopAvailability"));

    // The video arrives at 0.55 s; the next test, at most 0.1 s later, shows the items.
    AdSeconds(0.3f);
    EXPECT_TRUE(IsShown("availableShopGO"));
    EXPECT_FALSE(IsShown("unavailableShopGO"));
    EXPECT_FALSE(shopPanel().IsInvoking("CheckShopAvailability")) << "the polling has stopped";
}

TEST_F(ShopPanelTest, ClosingThePanelEndsThePollingAndEachOpeningReportsTheOfferOnce) {
    UseAds(AdFillMode::Never);
    SaveGameplay(2);
    Launch();
    shopPanel().ToggleShop();
    AdSeconds(0.5f);
    EXPECT_TRUE(shopPanel().IsInvoking("CheckShopAvailability"));
    EXPECT_EQ(SuggestedEvents(), std::vector<std::string>{"Rewarded:ShopPurchase:Suggested:2"})
        << "one report for the opening, however often the panel tests";

    shopPanel().ToggleShop();
    EXPECT_FALSE(shopPanel().IsShopOpen());
    AdSeconds(0.3f);
    EXPECT_FALSE(shopPanel().IsInvoking("CheckShopAvailability"));
    EXPECT_TRUE(SuggestedEvents().empty()) << "closing reports nothing";

    // Open and closed again before the pending test runs, then opened: one test keeps running.
    shopPanel().ToggleShop();
    shopPanel().ToggleShop();
    shopPanel().ToggleShop();
    EXPECT_EQ(SuggestedEvents().size(), 2u);
    AdSeconds(0.5f);
    EXPECT_TRUE(shopPanel().IsInvoking("CheckShopAvailability"));
}

TEST_F(ShopPanelTest, TheCloseButtonAndTheDisplayButtonCloseThePanelAfterItsSlide) {
    UseAds(AdFillMode::Always);
    Launch();
    for (const char* closer : {ShopPanelLayout::CloseButtonName, ShopPanelLayout::ShopToggleName}) {
        ASSERT_TRUE(Press(ShopPanelLayout::ShopToggleName));
        AdSeconds(0.5f);
        ASSERT_TRUE(Press(closer)) << closer;
        AdSeconds(0.5f);
        EXPECT_FALSE(shopPanel().IsShopOpen()) << closer;
    }
}

TEST_F(ShopPanelTest, AnItemInEffectShowsItsUnlockedMarkerAndCannotBePressed) {
    UseAds(AdFillMode::Always);
    SaveGameplay(4);
    // Obtained in this stage: the backflip and the sunglasses; in an earlier stage: the shoes.
    store->SaveEnumMap("shopAnimations",
                       std::map<DropletAnimationType, int>{{DropletAnimationType::Backflip, 4},
                                                           {DropletAnimationType::Pirouette, -1},
                                                           {DropletAnimationType::Frontflip, -1}});
    store->SaveEnumMap("shopEquipment",
                       std::map<DropletEquipmentType, int>{{DropletEquipmentType::Shoes, 3},
                                                           {DropletEquipmentType::Sunglasses, 4},
                                                           {DropletEquipmentType::Backpack, -1}});
    Launch();
    shopPanel().ToggleShop();
    AdFrames(1);
    for (const char* item : Items) {
        const bool inEffect = std::string(item) == "Backflip" || std::string(item) == "Sunglasses";
        ShopButtonData& data = ItemData(item);
        EXPECT_EQ(data.shopButton->IsInteractable(), !inEffect) << item;
        EXPECT_EQ(data.unlockedGO->IsActiveSelf(), inEffect) << item;
        EXPECT_EQ(data.adAvailableGO->IsActiveSelf(), !inEffect) << item;
    }
    // The title and the preview are set up from the button's scene data.
    const GenericShopButton& backflip =
        *engine->GetScene().Find("Backflip.shopButton")->GetComponent<GenericShopButton>();
    EXPECT_EQ(ItemData("Backflip").titleTMP->text, backflip.buttonTitle);
    EXPECT_EQ(ItemData("Backflip").videoRawImage->textureId, backflip.videoTexture);
    EXPECT_NE(backflip.videoTexture, -1);
}

TEST_F(ShopPanelTest, PressingAnItemWithNoVideoReadyGrantsNothing) {
    UseAds(AdFillMode::Always, 0.3f);
    Launch();
    shopPanel().ToggleShop();
    // The panel shows the items only with a video; a press that comes in as the video goes (a
    // script, or a video taken elsewhere) still asks the ad flow.
    shopPanel().availableShopGO->SetActive(true);
    shopPanel().unavailableShopGO->SetActive(false);
    AdFrames(1);
    analytics->TakeRecentEvents();
    ASSERT_TRUE(Press("Pirouette.shopButton"));
    AdSeconds(1.0f);
    EXPECT_EQ(ui().adRewardType, AdRewardType::ShopPurchase) << "the reward stays pending";
    EXPECT_FALSE(shop().CheckShopItemAvailability(DropletAnimationType::Pirouette));
    EXPECT_TRUE(ItemData("Pirouette").shopButton->IsInteractable());
    EXPECT_TRUE(ItemData("Pirouette").adAvailableGO->IsActiveSelf());
    EXPECT_FALSE(ItemData("Pirouette").unlockedGO->IsActiveSelf());
}

TEST_F(ShopPanelTest, AWatchedVideoGrantsTheItemAndRefreshesTheEnabledButtons) {
    UseAds(AdFillMode::Always);
    SaveGameplay(1);
    Launch();
    ASSERT_TRUE(Press(ShopPanelLayout::ShopToggleName));
    AdFrames(2);
    ASSERT_TRUE(IsShown("availableShopGO"));
    ASSERT_TRUE(Press("Backpack.shopButton"));
    AdFrames(2);
    ASSERT_TRUE(ads->IsShowing());
    AdSeconds(1.2f);
    ads->Close();
    AdFrames(2);

    EXPECT_EQ(shop().shopEquipment.at(DropletEquipmentType::Backpack), 1);
    EXPECT_FALSE(ItemData("Backpack").shopButton->IsInteractable());
    EXPECT_TRUE(ItemData("Backpack").unlockedGO->IsActiveSelf());
    EXPECT_FALSE(ItemData("Backpack").adAvailableGO->IsActiveSelf());
    EXPECT_TRUE(ItemData("Shoes").shopButton->IsInteractable()) << "the others stay obtainable";
    EXPECT_EQ(Time::timeScale, 1.0f);

    // A button whose panel is closed misses the news and catches up when it is shown again.
    ASSERT_TRUE(Press(ShopPanelLayout::ShopToggleName));
    AdSeconds(0.5f);
    ASSERT_FALSE(shopPanel().IsShopOpen());
    shop().SetTempPurchase(DropletAnimationType::Frontflip);
    ui().adRewardType = AdRewardType::ShopPurchase;
    AdService::OnRewardedVideoAdRewardedEvent.Raise(AdReward{});
    EXPECT_TRUE(ItemData("Frontflip").shopButton->IsInteractable());
    shopPanel().ToggleShop();
    EXPECT_FALSE(ItemData("Frontflip").shopButton->IsInteractable());
    EXPECT_TRUE(ItemData("Frontflip").unlockedGO->IsActiveSelf());
}

}  // namespace

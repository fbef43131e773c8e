/*
 * Exercises the shop's record of obtained items. Two maps, one for animations and one for
 * equipment, hold the number of the stage in which each item was obtained, or -1 while it is
 * locked, and an item counts as available while that number equals the current stage. A purchase
 * takes two steps: SetTempPurchase picks the item and ConfirmShopPurchase writes the stage number.
 * Saved data has to be put in the store before Launch, which loads it.
 */
#include <gtest/gtest.h>

#include <map>

#include "gameplay/CoreLoopFixture.h"

namespace {

class ShopManagerTest : public CoreLoopFixture {};

TEST_F(ShopManagerTest, AFreshGameHasEveryItemLocked) {
    Launch();
    for (DropletAnimationType item : ShopManager::AllAnimations) {
        EXPECT_FALSE(shop().CheckShopItemAvailability(item));
        // `at` throws for a missing key, so this also checks that each item has an entry.
        EXPECT_EQ(shop().shopAnimations.at(item), -1);
    }
    for (DropletEquipmentType item : ShopManager::AllEquipment) {
        EXPECT_FALSE(shop().CheckShopItemAvailability(item));
        EXPECT_EQ(shop().shopEquipment.at(item), -1);
    }
}

TEST_F(ShopManagerTest, AnItemIsInEffectOnlyInTheStageItWasObtainedIn) {
    SaveGameplay(3);
    Launch();
    shop().SetTempPurchase(DropletEquipmentType::Backpack);
    shop().ConfirmShopPurchase();
    EXPECT_TRUE(shop().CheckShopItemAvailability(DropletEquipmentType::Backpack));
    // The entry still says 3, which no longer matches, so the backpack drops out of effect without
    // being changed.
    gm().currentStageNum = 4;
    EXPECT_FALSE(shop().CheckShopItemAvailability(DropletEquipmentType::Backpack));
    // Nothing was chosen again: the pending choice outlives a confirmation, and this one
    // overwrites the 3 with 4.
    shop().ConfirmShopPurchase();
    EXPECT_EQ(shop().shopEquipment.at(DropletEquipmentType::Backpack), 4);
    EXPECT_TRUE(shop().CheckShopItemAvailability(DropletEquipmentType::Backpack));
}

TEST_F(ShopManagerTest, ThePendingPurchaseIsShoesUntilSomethingElseIsChosen) {
    Launch();
    shop().ConfirmShopPurchase();
    // A fresh game is at stage 0, so 0 means obtained there; -1 alone marks a locked item.
    EXPECT_EQ(shop().shopEquipment.at(DropletEquipmentType::Shoes), 0);

    shop().SetTempPurchase(DropletEquipmentType::Sunglasses);
    shop().SetTempPurchase(DropletAnimationType::Pirouette);
    shop().ConfirmShopPurchase();  // the animation, the latest kind chosen
    EXPECT_EQ(shop().shopAnimations.at(DropletAnimationType::Pirouette), 0);
    EXPECT_EQ(shop().shopEquipment.at(DropletEquipmentType::Sunglasses), -1);
    // The sunglasses must be chosen again, since picking the animation switched the kind that a
    // confirmation applies to.
    shop().SetTempPurchase(DropletEquipmentType::Sunglasses);
    shop().ConfirmShopPurchase();
    EXPECT_EQ(shop().shopEquipment.at(DropletEquipmentType::Sunglasses), 0);
}

TEST_F(ShopManagerTest, AnEmptyMapIsReplacedByTheDefaultWhenAsked) {
    Launch();
    shop().shopAnimations.clear();
    // The query itself refills the map, so it has to come before the checks on size and content.
    EXPECT_FALSE(shop().CheckShopItemAvailability(DropletAnimationType::Frontflip));
    EXPECT_EQ(shop().shopAnimations.size(), 3u);
    EXPECT_EQ(shop().shopAnimations.at(DropletAnimationType::Backflip), -1);
}

TEST_F(ShopManagerTest, ItemsAreSavedWhenTheGameGoesAwayNotWhenTheStageChanges) {
    Launch();
    shop().UnlockAnimation(DropletAnimationType::Backflip, 0);
    gm().currentWaterLevel = 39.5f;
    gm().WaterAdded(false);
    EXPECT_FALSE(store->KeyExists("shopAnimations"));
    // Losing focus is what has to write the maps. The engine is then destroyed and launched anew,
    // so the 0 read at the end comes from the store.
    engine->SendFocus(false);
    engine.reset();
    Launch();
    EXPECT_EQ(shop().shopAnimations.at(DropletAnimationType::Backflip), 0);
}

TEST_F(ShopManagerTest, ASavedMapMissingEntriesIsCompletedAndUnknownOnesAreDropped) {
    // Written as plain integers so that a key outside the enum can be stored. Key 1 comes back as
    // the sunglasses with stage 2, key 9 matches no item and is dropped, and the two absent items
    // are filled in with -1.
    store->SaveIntMap("shopEquipment", {{1, 2}, {9, 4}});
    Launch();
    EXPECT_EQ(shop().shopEquipment,
              (std::map<DropletEquipmentType, int>{{DropletEquipmentType::Shoes, -1},
                                                   {DropletEquipmentType::Sunglasses, 2},
                                                   {DropletEquipmentType::Backpack, -1}}));
}

}  // namespace

/*
 * Toggles the shop panel and, while it is open, chooses between the items and the notice by asking
 * the ad service for a rewarded video. Opening runs the first test; each test that finds no video
 * schedules the next by name through the invoke table, and a test that finds one or meets a closed
 * panel schedules nothing.
 */
#include "shop/ShopParent.h"

#include "platform/ads/AdService.h"
#include "platform/engine/GameObject.h"
#include "shop/ShopManager.h"
#include "ui/UIManager.h"

void ShopParent::ToggleShop() {
    if (shopGO == nullptr) {
        return;
    }
    shopGO->SetActive(!shopGO->IsActiveSelf());
    if (shopGO->IsActiveSelf()) {
        if (UIManager::Instance != nullptr) {
            UIManager::Instance->RewardedSuggested(
                UIManager::RewardName(AdRewardType::ShopPurchase));
        }
        // Must follow the activation above, since the test returns at once while the panel is
        // closed.
        CheckShopAvailability();
    }
}

bool ShopParent::IsShopOpen() const {
    return shopGO != nullptr && shopGO->IsActiveSelf();
}

void ShopParent::CheckShopAvailability() {
    if (!IsShopOpen()) {
        return;  // a closed panel ends the polling
    }
    const bool isReady = AdService::Get().IsRewardedVideoAvailable();
    // A panel closed and opened again before the pending test runs keeps that one test going.
    if (!isReady && !IsInvoking("CheckShopAvailability")) {
        Invoke("CheckShopAvailability", AvailabilityPollSeconds);
    }
    if (availableShopGO != nullptr) {
        availableShopGO->SetActive(isReady);
    }
    if (unavailableShopGO != nullptr) {
        unavailableShopGO->SetActive(!isReady);
    }
}

void ShopParent::OnEquipmentButtonPressed(const std::string& equipmentName) {
    for (DropletEquipmentType type : ShopManager::AllEquipment) {
        if (equipmentName == DropletEquipmentTypeName(type)) {
            break;
        }
    }
}

void ShopParent::OnAnimationButtonPressed(const std::string& animationName) {
    for (DropletAnimationType type : ShopManager::AllAnimations) {
        if (animationName == DropletAnimationTypeName(type)) {
            break;
        }
    }
}

const Component::InvokeTable* ShopParent::GetInvokeTable() const {
    // The key must match the string given to Invoke and IsInvoking, which find the method by this
    // name. The table is static, so it is built once and shared by all panels.
    static const InvokeTable table = MakeInvokeTable<ShopParent>(
        {{"CheckShopAvailability", &ShopParent::CheckShopAvailability}});
    return &table;
}

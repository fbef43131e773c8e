/*
 * Makes the pressed item the pending purchase, then notifies the interface, and shows the item's
 * markers according to whether the shop manager reports it in effect.
 */
#include "shop/ShopEquipmentButton.h"

#include "shop/ShopButtonData.h"
#include "shop/ShopManager.h"
#include "ui/UIManager.h"

void ShopEquipmentButton::OnShopButtonPressed() {
    if (ShopManager::Instance != nullptr) {
        // Comes before the interface call, so that a confirmation coming later finds this item
        // pending.
        ShopManager::Instance->SetTempPurchase(dropletEquipmentType);
    }
    if (UIManager::Instance != nullptr) {
        UIManager::Instance->OnShopButtonPressed(DropletEquipmentTypeName(dropletEquipmentType));
    }
}

void ShopEquipmentButton::CheckButtonAvailability() {
    if (shopButtonData == nullptr) {
        return;
    }
    shopButtonData->SetButtonAvailability(
        ShopManager::Instance != nullptr &&
        ShopManager::Instance->CheckShopItemAvailability(dropletEquipmentType));
}

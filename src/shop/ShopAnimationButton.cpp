/*
 * Turns a press into a pending purchase followed by a request to the interface, and passes the
 * shop manager's answer about the item on to the widgets.
 */
#include "shop/ShopAnimationButton.h"

#include "shop/ShopButtonData.h"
#include "shop/ShopManager.h"
#include "ui/UIManager.h"

void ShopAnimationButton::OnShopButtonPressed() {
    if (ShopManager::Instance != nullptr) {
        // Set before the interface is told, so that a confirmation coming later grants this item.
        ShopManager::Instance->SetTempPurchase(dropletAnimationType);
    }
    if (UIManager::Instance != nullptr) {
        UIManager::Instance->OnShopButtonPressed(DropletAnimationTypeName(dropletAnimationType));
    }
}

void ShopAnimationButton::CheckButtonAvailability() {
    if (shopButtonData == nullptr) {
        return;
    }
    shopButtonData->SetButtonAvailability(
        ShopManager::Instance != nullptr &&
        ShopManager::Instance->CheckShopItemAvailability(dropletAnimationType));
}

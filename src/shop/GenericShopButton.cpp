/*
 * Awake finds the widgets, which Start wires up and the subclass's refresh then uses.
 */
#include "shop/GenericShopButton.h"

#include "platform/engine/GameObject.h"
#include "shop/ShopButtonData.h"
#include "ui/UIManager.h"

void GenericShopButton::Awake() {
    shopButtonData = GetGameObject().GetComponentInChildren<ShopButtonData>();
}

void GenericShopButton::Start() {
    if (shopButtonData != nullptr) {
        // The lambda calls the virtual method, so a press reaches the subclass's version.
        shopButtonData->SetupButton([this] { OnShopButtonPressed(); }, buttonTitle, videoTexture,
                                    videoClip);
    }
}

void GenericShopButton::OnEnable() {
    CheckButtonAvailability();
    Listen(UIManager::OnShopPurchaseComplete, [this] { CheckButtonAvailability(); });
}

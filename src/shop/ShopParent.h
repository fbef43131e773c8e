// The shop panel: opened and closed by the interface's shop button. While open it shows the items
// when a rewarded video is ready, and otherwise a notice, testing again every 0.1 s.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class GameObject;

class ShopParent : public Component {
public:
    GameObject* shopGO = nullptr;
    GameObject* availableShopGO = nullptr;
    GameObject* unavailableShopGO = nullptr;

    static constexpr float AvailabilityPollSeconds = 0.1f;

    // Opens a closed panel and closes an open one; an opening reports the shop offer and shows
    // the content that fits the ad service's state.
    void ToggleShop();
    bool IsShopOpen() const;

    // Compare the name with every enumerator of their kind; what a match should do is not
    // settled, so neither acts.
    void OnEquipmentButtonPressed(const std::string& equipmentName);
    void OnAnimationButtonPressed(const std::string& animationName);

protected:
    const InvokeTable* GetInvokeTable() const override;

private:
    void CheckShopAvailability();
};

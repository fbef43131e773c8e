// The widgets of an upgrade button: title, picture, level and price texts, the buy button (usable
// only while the money covers the price) and the animated free-upgrade ad offer, shown 1.2 s
// after the player falls short of the price while a free upgrade is on offer.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "upgrades/UpgradeType.h"

class Animator;
class Button;
class GameObject;
class Image;
class Text;

class UpgradeButtonData : public Component {
public:
    Text* titleTMP = nullptr;
    Text* levelTMP = nullptr;
    Image* upgradeImage = nullptr;
    Text* costTMP = nullptr;
    Button* upgradeButton = nullptr;    // buys a level for money
    Button* adUpgradeButton = nullptr;  // asks for a free level through a rewarded ad
    GameObject* adUpgradeGO = nullptr;  // the ad offer: the ad button and its animation
    Animator* adUpgradeAnim = nullptr;  // the ad offer's animation; has the trigger "hide"

    static constexpr float AdAppearanceDelaySeconds = 1.2f;
    static constexpr float AdHideSeconds = 0.33f;

    void OnEnable() override;

    void SetupButton(std::function<void()> upgradeFunction, std::function<void()> adUpgradeFunction,
                     const std::string& buttonTitle, const std::string& buttonSprite,
                     UpgradeType newUpgradeType);
    void SetButtonLevel(int levelNum, float levelCost);

    float GetCurrentCost() const { return currentCost; }
    UpgradeType GetButtonUpgradeType() const { return buttonUpgradeType; }

private:
    void SetButtonAvailability(float newMoney);
    void SetFreeUpgradeAvailability(bool isAvailable);
    Sequence DelayFreeUpgradeAdAppearance();
    Sequence HideAdUpgradeButton();
    bool IsAdOfferShown() const;

    float currentCost = 0.0f;   // price of the next level
    float currentMoney = 0.0f;  // money at the last money change
    bool freeUpgradeAvailability = false;
    UpgradeType buttonUpgradeType = UpgradeType::Speed;
};

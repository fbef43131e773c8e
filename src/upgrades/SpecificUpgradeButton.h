// One upgrade button of the interface: says which upgrade it sells, with what title and picture,
// keeps its level and price in step with the upgrade economy, and turns presses into purchases
// or free-upgrade ads. The widgets themselves are driven by its UpgradeButtonData.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "upgrades/UpgradeType.h"

class UpgradeButtonData;

class SpecificUpgradeButton : public Component {
public:
    std::string buttonTitle;
    std::string buttonSprite;  // picture name, shown by the button's image
    UpgradeType upgradeType = UpgradeType::Speed;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Listener of UpgradeManager::OnUpgradeUpdated; `value` is the next level's price.
    void UpdateButtonLevelData(UpgradeType upgradedType, int level, float value);
    void OnUpgradeButtonPressed();
    void OnAdUpgradeButtonPressed();

    UpgradeButtonData* GetUpgradeButtonData() const { return upgradeButtonData; }

private:
    void PulseUnlessVibrationsOff() const;

    UpgradeButtonData* upgradeButtonData = nullptr;
};

/*
 * Joins one upgrade's widgets to the upgrade economy. Awake finds the UpgradeButtonData that the
 * other methods rely on, and Start hands it the two press handlers. Presses then go out to
 * UpgradeManager or UIManager, while the new level and price come back separately through
 * OnUpgradeUpdated.
 */
#include "upgrades/SpecificUpgradeButton.h"

#include "gameplay/GameplayManager.h"
#include "platform/engine/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "ui/UIManager.h"
#include "upgrades/UpgradeButtonData.h"
#include "upgrades/UpgradeManager.h"

void SpecificUpgradeButton::Awake() {
    upgradeButtonData = GetGameObject().GetComponentInChildren<UpgradeButtonData>();
}

void SpecificUpgradeButton::OnEnable() {
    Listen(UpgradeManager::OnUpgradeUpdated, &SpecificUpgradeButton::UpdateButtonLevelData);
}

void SpecificUpgradeButton::Start() {
    if (upgradeButtonData == nullptr) {
        return;
    }
    // Both handlers capture `this`, so they must not be called once this component is gone.
    upgradeButtonData->SetupButton([this] { OnUpgradeButtonPressed(); },
                                   [this] { OnAdUpgradeButtonPressed(); }, buttonTitle,
                                   buttonSprite, upgradeType);
}

void SpecificUpgradeButton::UpdateButtonLevelData(UpgradeType upgradedType, int level,
                                                  float value) {
    // The event is static and shared by the buttons, so a Size button has to ignore an update for
    // Speed.
    if (upgradedType == upgradeType && upgradeButtonData != nullptr) {
        upgradeButtonData->SetButtonLevel(level, value);
    }
}

void SpecificUpgradeButton::PulseUnlessVibrationsOff() const {
    const GameplayManager* gm = GameplayManager::Instance;
    if (gm != nullptr && !gm->disableVibrations) {
        Haptics::Play(HapticType::SoftImpact);
    }
}

// Leaves the widgets alone: the level and price shown change only when OnUpgradeUpdated arrives.
void SpecificUpgradeButton::OnUpgradeButtonPressed() {
    PulseUnlessVibrationsOff();
    UpgradeManager* upgrades = UpgradeManager::Instance;
    if (upgrades == nullptr) {
        return;
    }
    switch (upgradeType) {
        case UpgradeType::Speed:
            upgrades->UpgradeSpawnRate(false);
            break;
        case UpgradeType::Size:
            upgrades->UpgradeDropletSize(false);
            break;
        case UpgradeType::Income:
            upgrades->UpgradeIncome(false);
            break;
    }
}

void SpecificUpgradeButton::OnAdUpgradeButtonPressed() {
    PulseUnlessVibrationsOff();
    if (UIManager::Instance != nullptr) {
        UIManager::Instance->StartFreeUpgradeAd(upgradeType);
    }
}

/*
 * Turns a price and the player's money into what an upgrade button allows. The price arrives
 * through SetButtonLevel, the money and the free-upgrade flag through GameplayManager's events.
 * Price and money changes both end in SetButtonAvailability, which switches the buy button and
 * starts the timed sequences that show or hide the ad offer. The sequences read the same fields
 * the listeners write, so after a wait they see the current values, not those from when they
 * started.
 */
#include "upgrades/UpgradeButtonData.h"

#include <string>
#include <utility>

#include "gameplay/GameplayManager.h"
#include "numbers/ShortScale.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

namespace {

// The reward a free level of this upgrade is, by its name as the ad flow reports it.
const char* FreeUpgradeRewardName(UpgradeType type) {
    switch (type) {
        case UpgradeType::Speed:
            return "FreeSpeedUpgrade";
        case UpgradeType::Size:
            return "FreeSizeUpgrade";
        case UpgradeType::Income:
            return "FreeIncomeUpgrade";
    }
    // Reached only by a value outside the enumerators, which is then reported as a speed upgrade.
    return "FreeSpeedUpgrade";
}

}  // namespace

void UpgradeButtonData::OnEnable() {
    Listen(GameplayManager::OnMoneyChanged, &UpgradeButtonData::SetButtonAvailability);
    Listen(GameplayManager::OnFreeUpgradeAvailable, &UpgradeButtonData::SetFreeUpgradeAvailability);
}

void UpgradeButtonData::SetupButton(std::function<void()> upgradeFunction,
                                    std::function<void()> adUpgradeFunction,
                                    const std::string& buttonTitle, const std::string& buttonSprite,
                                    UpgradeType newUpgradeType) {
    if (titleTMP != nullptr) {
        titleTMP->text = buttonTitle;
    }
    if (upgradeImage != nullptr) {
        upgradeImage->shape = Image::ImageShape::Icon;
        upgradeImage->iconName = buttonSprite;
    }
    // Old handlers are cleared first, so a repeated setup replaces them; otherwise one press would
    // run both the old and the new.
    if (upgradeButton != nullptr) {
        upgradeButton->onClick.Clear();
    }
    if (adUpgradeButton != nullptr) {
        adUpgradeButton->onClick.Clear();
    }
    if (upgradeButton != nullptr && upgradeFunction) {
        upgradeButton->onClick.Join(std::move(upgradeFunction));
    }
    if (adUpgradeButton != nullptr && adUpgradeFunction) {
        adUpgradeButton->onClick.Join(std::move(adUpgradeFunction));
    }
    buttonUpgradeType = newUpgradeType;
}

void UpgradeButtonData::SetButtonLevel(int levelNum, float levelCost) {
    // Must be stored before SetButtonAvailability runs below, which compares the money with it.
    currentCost = levelCost;
    if (levelTMP != nullptr) {
        std::string level = "Lvl.";
        level += std::to_string(levelNum);
        levelTMP->text = std::move(level);
    }
    if (costTMP != nullptr) {
        std::string cost = "$";
        cost += ShortScale::ParseFloat(levelCost, 3, 1000000.0f, true);
        costTMP->text = std::move(cost);
    }
    const GameplayManager* gm = GameplayManager::Instance;
    // A new price can change the outcome with the money unchanged: with 50 in hand, a rise from 40
    // to 60 disables the button.
    SetButtonAvailability(gm != nullptr ? gm->money : currentMoney);
}

void UpgradeButtonData::SetButtonAvailability(float newMoney) {
    currentMoney = newMoney;
    // Money equal to the price is enough.
    if (newMoney >= currentCost) {
        if (upgradeButton != nullptr) {
            upgradeButton->SetInteractable(true);
        }
        // Every change of the money comes here: with no offer showing there is nothing to hide,
        // and no sequence is made for it.
        if (IsAdOfferShown()) {
            StartSequence(HideAdUpgradeButton());
        }
    } else {
        if (upgradeButton != nullptr) {
            upgradeButton->SetInteractable(false);
        }
        if (freeUpgradeAvailability && !IsAdOfferShown()) {
            StartSequence(DelayFreeUpgradeAdAppearance());
        }
    }
}

void UpgradeButtonData::SetFreeUpgradeAvailability(bool isAvailable) {
    freeUpgradeAvailability = isAvailable;
    if (isAvailable) {
        // Started whatever the money is, because the sequence compares it with the price after its
        // wait.
        StartSequence(DelayFreeUpgradeAdAppearance());
    } else if (IsAdOfferShown()) {
        StartSequence(HideAdUpgradeButton());
    }
}

// Stays true while the hide animation plays, since the object goes inactive only after that wait.
bool UpgradeButtonData::IsAdOfferShown() const {
    return adUpgradeGO != nullptr && adUpgradeGO->IsActiveSelf();
}

Sequence UpgradeButtonData::DelayFreeUpgradeAdAppearance() {
    // The conditions are tested after the wait, so money earned meanwhile cancels the offer: at
    // price 100, going from 80 to 120 within the 1.2 s ends the run here.
    co_await WaitForSeconds(AdAppearanceDelaySeconds);
    // Overlapping runs are harmless: only the first to get here with the offer still due shows it.
    if (!freeUpgradeAvailability || !(currentCost > currentMoney) || IsAdOfferShown()) {
        co_return;
    }
    if (UIManager::Instance != nullptr) {
        UIManager::Instance->RewardedSuggested(FreeUpgradeRewardName(buttonUpgradeType));
    }
    if (adUpgradeGO != nullptr) {
        adUpgradeGO->SetActive(true);
    }
    if (adUpgradeButton != nullptr) {
        adUpgradeButton->GetGameObject().SetActive(true);
    }
}

Sequence UpgradeButtonData::HideAdUpgradeButton() {
    if (!IsAdOfferShown()) {
        co_return;
    }
    if (adUpgradeAnim != nullptr) {
        adUpgradeAnim->SetTrigger("hide");
    }
    // Gives the animation time to play; deactivating the object at once would cut it off.
    co_await WaitForSeconds(AdHideSeconds);
    if (adUpgradeGO != nullptr) {
        adUpgradeGO->SetActive(false);
    }
    if (adUpgradeButton != nullptr) {
        adUpgradeButton->GetGameObject().SetActive(false);
    }
}

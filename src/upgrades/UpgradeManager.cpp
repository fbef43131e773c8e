#include "upgrades/UpgradeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/PersistentObject.h"
#include "gameplay/GameplayManager.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/WallClock.h"
#include "platform/save/SaveStore.h"

UpgradeManager* UpgradeManager::Instance = nullptr;
UpgradeManager::UpgradeUpdated UpgradeManager::OnUpgradeUpdated;

void UpgradeManager::Awake() {
    Instance = this;
    ELoad();
}

void UpgradeManager::OnEnable() {
    Listen(GameplayManager::OnStageComplete, &UpgradeManager::ESave);
}

void UpgradeManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool UpgradeManager::IsDropletGameplay() {
    return GameplayManager::Instance == nullptr || GameplayManager::Instance->isDropletGameplay;
}

void UpgradeManager::Start() {
    if (!IsDropletGameplay()) {
        baseIncome = 1.0f;
        incomePerLevel = 1.0f;
    }
    CalculateDropletSize();
    CalculateIncome();
    CalculateSpawnRate();
    if (GameplayManager::Instance != nullptr) {
        // Without the persistent object (a bare test scene) there is no time of leaving to pay.
        const Timestamp leftAt = PersistentObject::Instance != nullptr
                                     ? PersistentObject::Instance->GetSavedDateTime()
                                     : WallClock::Now();
        GameplayManager::Instance->CalculateMissingIncome(leftAt);
    }
}

void UpgradeManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        ESave();
    }
}

void UpgradeManager::OnApplicationPause(bool isPaused) {
    if (isPaused) {
        ESave();
    }
}

void UpgradeManager::OnApplicationQuit() {
    ESave();
}

void UpgradeManager::UpgradeSpawnRate(bool isFree) {
    AudioManager::Get().PlaySoundGroup("LevelUp");
    if (!isFree && GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->SubtractMoney(nextSpawnRateCost);
    }
    currentSpawnRateLevel = std::min(currentSpawnRateLevel + 1, MaxLevel);
    CalculateSpawnRate();
    SaveIfStageIsComplete();
}

void UpgradeManager::UpgradeDropletSize(bool isFree) {
    AudioManager::Get().PlaySoundGroup("LevelUp");
    if (!isFree && GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->SubtractMoney(nextDropletSizeCost);
    }
    currentDropletSizeLevel = std::min(currentDropletSizeLevel + 1, MaxLevel);
    CalculateDropletSize();
    SaveIfStageIsComplete();
}

void UpgradeManager::UpgradeIncome(bool isFree) {
    AudioManager::Get().PlaySoundGroup("LevelUp");
    if (!isFree && GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->SubtractMoney(nextIncomeCost);
    }
    currentIncomeLevel = std::min(currentIncomeLevel + 1, MaxLevel);
    CalculateIncome();
    SaveIfStageIsComplete();
}

void UpgradeManager::SaveIfStageIsComplete() {
    // The levels were saved when the stage completed and the reload that follows does not save
    // them again: a level granted after that (a free-upgrade ad paying late) would be lost while
    // the money saved at the reload already paid for it.
    if (GameplayManager::Instance != nullptr && GameplayManager::Instance->isLevelComplete) {
        ESave();
    }
}

float UpgradeManager::CalculateGenericValue(float baseValue, int currentLevel,
                                            float perLevelValue) {
    float value = baseValue;
    const int lastLevel = std::min(currentLevel, MaxLevel);
    for (int i = 1; i <= lastLevel; ++i) {
        value += static_cast<float>(i / 5) * perLevelValue + perLevelValue;
    }
    return value;
}

float UpgradeManager::CalculateNextLevelCost(float incomeLevel) const {
    if (!IsDropletGameplay()) {
        if (streamUpgradeCostPerLevel.empty()) {
            // No price is defined at all: the level cannot be bought for money.
            return std::numeric_limits<float>::infinity();
        }
        // Past the end of the list the last price holds, so a long session stays playable.
        const auto index = static_cast<std::size_t>(incomeLevel < 0.0f ? 0.0f : incomeLevel);
        return streamUpgradeCostPerLevel[std::min(index, streamUpgradeCostPerLevel.size() - 1)];
    }
    const float level = incomeLevel;
    const float a = level + 1.0f;
    const float first = a * 10.0f;
    const float growth = (level * 0.025f) * level + 1.0f;
    const float scaled = a * ugpradeCostPerLevel;
    const float raw = first + growth * scaled;
    // The current rounding mode is round-to-nearest-even: halfway prices go to the even neighbour.
    return std::nearbyint(raw);
}

void UpgradeManager::CalculateSpawnRate() {
    currentSpawnRate =
        CalculateGenericValue(baseSpawnRate, currentSpawnRateLevel, spawnRatePerLevel);
    nextSpawnRateCost = CalculateNextLevelCost(static_cast<float>(currentSpawnRateLevel));
    if (GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->NewSpawnRate(currentSpawnRate);
    }
    OnUpgradeUpdated.Raise(UpgradeType::Speed, currentSpawnRateLevel, nextSpawnRateCost);
}

void UpgradeManager::CalculateDropletSize() {
    currentDropletSize =
        CalculateGenericValue(baseDropletSize, currentDropletSizeLevel, dropletSizePerLevel);
    nextDropletSizeCost = CalculateNextLevelCost(static_cast<float>(currentDropletSizeLevel));
    if (GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->NewDropletSize(currentDropletSize);
    }
    OnUpgradeUpdated.Raise(UpgradeType::Size, currentDropletSizeLevel, nextDropletSizeCost);
}

void UpgradeManager::CalculateIncome() {
    currentIncome = CalculateGenericValue(baseIncome, currentIncomeLevel, incomePerLevel);
    nextIncomeCost = CalculateNextLevelCost(static_cast<float>(currentIncomeLevel));
    if (GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->currentIncome = currentIncome;
    }
    OnUpgradeUpdated.Raise(UpgradeType::Income, currentIncomeLevel, nextIncomeCost);
}

void UpgradeManager::ESave() {
    SaveStore* store = SaveStore::Current();
    if (store == nullptr) {
        return;
    }
    SaveStore::Transaction transaction(*store);
    store->SaveInt("currentSpawnRateLevel", currentSpawnRateLevel);
    store->SaveInt("currentDropletSizeLevel", currentDropletSizeLevel);
    store->SaveInt("currentIncomeLevel", currentIncomeLevel);
    transaction.Commit();
}

void UpgradeManager::ELoad() {
    SaveStore* store = SaveStore::Current();
    if (store == nullptr) {
        return;
    }
    // A damaged save can hold a negative level or one no play can reach; the economy starts at
    // level 0 and ends at MaxLevel.
    currentSpawnRateLevel = store->LoadIntInRange("currentSpawnRateLevel", 0, 0, MaxLevel);
    currentDropletSizeLevel = store->LoadIntInRange("currentDropletSizeLevel", 0, 0, MaxLevel);
    currentIncomeLevel = store->LoadIntInRange("currentIncomeLevel", 0, 0, MaxLevel);
}

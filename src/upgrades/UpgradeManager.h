// The upgrade economy: the levels of spawn rate, droplet size and income, the value each level
// gives and the price of the next one. It hands the values to the gameplay and announces every
// change through OnUpgradeUpdated.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "upgrades/UpgradeType.h"

class UpgradeManager : public Component {
public:
    // (upgradeType, newLevel, nextLevelPrice): the third argument is the price of the next level,
    // not the upgrade's value.
    using UpgradeUpdated = Event<UpgradeType, int, float>;

    static UpgradeManager* Instance;
    static UpgradeUpdated OnUpgradeUpdated;

    // The highest level of an upgrade: there a level costs about 2.5e13 times the price factor,
    // far beyond what a stage pays, and the value loop stays a fraction of a millisecond.
    static constexpr int MaxLevel = 100000;

    // Scene data. The spawn rate is in droplets per minute.
    float baseSpawnRate = 0.0f;
    float spawnRatePerLevel = 0.0f;
    float baseDropletSize = 0.0f;
    float dropletSizePerLevel = 0.0f;
    float baseIncome = 0.0f;
    float incomePerLevel = 0.0f;
    float ugpradeCostPerLevel = 0.0f;
    std::vector<float> streamUpgradeCostPerLevel;

    float currentSpawnRate = 0.0f;
    float currentDropletSize = 0.0f;
    float currentIncome = 0.0f;
    float nextSpawnRateCost = 0.0f;
    float nextDropletSizeCost = 0.0f;
    float nextIncomeCost = 0.0f;
    int currentSpawnRateLevel = 0;
    int currentDropletSizeLevel = 0;
    int currentIncomeLevel = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    // Buy one level; a paid one takes the current next-level price first. The caller decides
    // whether the player can afford it.
    void UpgradeSpawnRate(bool isFree);
    void UpgradeDropletSize(bool isFree);
    void UpgradeIncome(bool isFree);

    // The value at a level: level i adds 1 + floor(i / 5) steps.
    static float CalculateGenericValue(float baseValue, int currentLevel, float perLevelValue);
    // The price of the level after `incomeLevel` (which serves every upgrade).
    float CalculateNextLevelCost(float incomeLevel) const;

    void ESave();
    void ELoad();

private:
    void CalculateSpawnRate();
    void CalculateDropletSize();
    void CalculateIncome();
    static bool IsDropletGameplay();
    void SaveIfStageIsComplete();
};

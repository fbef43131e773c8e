// What a rewarded video pays. The enumerator names go to analytics letter for letter.
#pragma once

#include <cstdint>

enum class AdRewardType : std::int32_t {
    None = 0,
    MissingIncome = 1,
    StageComplete = 2,
    DoubleMoney = 3,
    GoldenDroplet = 4,
    DoubleSpeedDroplet = 5,
    BigDroplet = 6,
    FreeIncomeUpgrade = 7,
    FreeSizeUpgrade = 8,
    FreeSpeedUpgrade = 9,
    BonusStage = 10,
    ShopPurchase = 11,
};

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

// The enumerator's name as analytics and the automation print it; null for a value outside the
// enumeration (a damaged or newer save).
inline const char* AdRewardTypeName(AdRewardType type) {
    switch (type) {
        case AdRewardType::None:
            return "None";
        case AdRewardType::MissingIncome:
            return "MissingIncome";
        case AdRewardType::StageComplete:
            return "StageComplete";
        case AdRewardType::DoubleMoney:
            return "DoubleMoney";
        case AdRewardType::GoldenDroplet:
            return "GoldenDroplet";
        case AdRewardType::DoubleSpeedDroplet:
            return "DoubleSpeedDroplet";
        case AdRewardType::BigDroplet:
            return "BigDroplet";
        case AdRewardType::FreeIncomeUpgrade:
            return "FreeIncomeUpgrade";
        case AdRewardType::FreeSizeUpgrade:
            return "FreeSizeUpgrade";
        case AdRewardType::FreeSpeedUpgrade:
            return "FreeSpeedUpgrade";
        case AdRewardType::BonusStage:
            return "BonusStage";
        case AdRewardType::ShopPurchase:
            return "ShopPurchase";
    }
    return nullptr;
}

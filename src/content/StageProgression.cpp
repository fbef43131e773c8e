#include "content/StageProgression.h"

#include <stdexcept>

namespace {

// A player who taps every few seconds and buys the cheapest upgrade whenever it is affordable
// fills the first pool in about two minutes and each later one somewhat longer, up to about six
// minutes for the tenth (tests/content/StagePacingTest plays it through). Goals and rewards grow
// together with the economy below: raise one and the others need a look.
const std::vector<StageProgression::StageRow> NormalTable{
    // stage, waterLevelGoal, levelReward, levelCompleteDelay, stageSpeedMulti,
    // stageSpecificDropletScale
    {"Meadow", 66.0f, 20.0f, 1.5f, 1.0f, 1.0f},
    {"Beach", 110.0f, 30.0f, 1.5f, 1.0f, 1.0f},
    {"Autumn Forest", 180.0f, 50.0f, 1.5f, 1.1f, 1.0f},
    {"Snowy Hills", 320.0f, 100.0f, 1.5f, 1.1f, 1.0f},
    {"Desert Oasis", 680.0f, 200.0f, 1.5f, 1.15f, 1.0f},
    {"Candy Land", 1400.0f, 400.0f, 1.5f, 1.15f, 1.0f},
    {"Night Garden", 3200.0f, 1000.0f, 1.5f, 1.2f, 1.0f},
    {"Volcano Rim", 7600.0f, 2300.0f, 1.5f, 1.2f, 1.0f},
    {"Jungle", 19000.0f, 6000.0f, 1.5f, 1.25f, 1.0f},
    {"Sky Islands", 49000.0f, 15000.0f, 2.0f, 1.3f, 1.0f},
};

// A bonus stage's goal and reward are worked out at play from the stage before it (the factors
// in GameplayTable); the goal and reward here only stand in until then.
const std::vector<StageProgression::StageRow> BonusTable{
    {"Golden Rush", 100.0f, 500.0f, 2.0f, 1.2f, 1.0f},
    // Everyone came big to the party.
    {"Chubby Party", 100.0f, 500.0f, 2.0f, 1.0f, 1.5f},
    // The race runs at nearly twice the pace.
    {"Speed Frenzy", 100.0f, 500.0f, 2.0f, 1.9f, 1.0f},
};

const GameScene::GameplayTuning GameplayTable{
    .maxDoubleMoneyTime = 30.0f,
    .isDropletGameplay = true,
    .enableProgressiveColorization = true,
    .bonusStageGoalFactor = 0.8f,
    .bonusStageRewardFactor = 5.0f,
};

// The price factor keeps the prices ahead of what the levels earn: with steeper steps the income
// outgrows the prices and the later stages pour out hundreds of droplets a second.
const GameScene::UpgradeTuning UpgradeTable{
    .baseSpawnRate = 20.0f,  // droplets per minute: one every 3 s
    .spawnRatePerLevel = 1.5f,
    .baseDropletSize = 1.0f,
    .dropletSizePerLevel = 0.5f,
    .baseIncome = 1.0f,
    .incomePerLevel = 1.0f,
    .ugpradeCostPerLevel = 10.0f,
    .streamUpgradeCostPerLevel = {20.0f, 40.0f, 65.0f, 95.0f, 130.0f, 170.0f, 220.0f, 280.0f},
};

}  // namespace

namespace StageProgression {

const std::vector<StageRow>& NormalStages() {
    return NormalTable;
}

const std::vector<StageRow>& BonusStages() {
    return BonusTable;
}

GameScene::GameplayTuning Gameplay() {
    return GameplayTable;
}

GameScene::UpgradeTuning Economy() {
    return UpgradeTable;
}

void Apply(StageRecipe& recipe, const std::vector<StageRow>& rows) {
    for (const StageRow& row : rows) {
        if (recipe.data.name == row.stage) {
            recipe.data.waterLevelGoal = row.waterLevelGoal;
            recipe.data.levelReward = row.levelReward;
            recipe.data.levelCompleteDelay = row.levelCompleteDelay;
            recipe.data.stageSpeedMulti = row.stageSpeedMulti;
            recipe.data.stageSpecificDropletScale = row.stageSpecificDropletScale;
            return;
        }
    }
    throw std::logic_error("no progression row for the stage \"" + recipe.data.name + "\"");
}

}  // namespace StageProgression

// The game's progression side by side: every stage's goal, reward, completion delay, speed and
// droplet scale, the bonus stages' factors and the upgrade economy, tuned together in one table.
// The stage files under content/stages/ keep only their looks and props.
#pragma once

#include <vector>

#include "content/GameScene.h"
#include "content/stages/StageRecipe.h"

namespace StageProgression {

// One stage's gameplay numbers; `stage` is the name its recipe gives it.
struct StageRow {
    const char* stage;
    float waterLevelGoal;
    float levelReward;
    float levelCompleteDelay;
    float stageSpeedMulti;
    float stageSpecificDropletScale;
};

// The ten normal stages in play order, then the three bonus stages in offer order.
const std::vector<StageRow>& NormalStages();
const std::vector<StageRow>& BonusStages();

GameScene::GameplayTuning Gameplay();
GameScene::UpgradeTuning Economy();

// Writes the row named like the recipe into its data; throws std::logic_error when `rows` has none.
void Apply(StageRecipe& recipe, const std::vector<StageRow>& rows);

}  // namespace StageProgression

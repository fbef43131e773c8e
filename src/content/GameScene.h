// The game's play scene: the persistent app object, the managers with their tuning, the stage list
// and the interface (content/InterfaceLayout). The tuning tables live in content/StageProgression.
#pragma once

#include <string>
#include <vector>

#include "gameplay/StageTemplate.h"

class ObjectPool;
class Scene;

namespace GameScene {

struct GameplayTuning {
    float maxDoubleMoneyTime = 0.0f;
    bool isDropletGameplay = true;
    bool enableProgressiveColorization = false;
    // A bonus stage's goal and reward as multiples of the stage before it.
    float bonusStageGoalFactor = 0.8f;
    float bonusStageRewardFactor = 5.0f;
};

struct UpgradeTuning {
    float baseSpawnRate = 0.0f;  // droplets per minute
    float spawnRatePerLevel = 0.0f;
    float baseDropletSize = 0.0f;
    float dropletSizePerLevel = 0.0f;
    float baseIncome = 0.0f;
    float incomePerLevel = 0.0f;
    float ugpradeCostPerLevel = 0.0f;
    std::vector<float> streamUpgradeCostPerLevel;
};

struct Config {
    std::vector<StageTemplate> stages;
    std::vector<StageTemplate> bonusStages;
    std::vector<std::string> dropletTemplates;
    GameplayTuning gameplay;
    UpgradeTuning upgrades;
    bool hasHud = true;
};

// The game as it ships: the stage list, the bonus stages and the tuning of the tables.
Config DefaultConfig();
std::vector<StageTemplate> DefaultStages();
std::vector<StageTemplate> DefaultBonusStages();
GameplayTuning DefaultGameplayTuning();
UpgradeTuning DefaultUpgradeTuning();

// Builds the scene; the persistent object reloads it with the same config at each transition.
void Build(Scene& scene, const Config& config);
// Registers every pool template the scene spawns; once per launch.
void RegisterTemplates(ObjectPool& pool);

}  // namespace GameScene

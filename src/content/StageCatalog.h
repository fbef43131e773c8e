// The game's stage list: the ten normal stages in play order and the three bonus stages in offer
// order, as recipes (for tests and tools) and as the templates the gameplay manager plays.
#pragma once

#include <vector>

#include "content/stages/StageRecipe.h"
#include "gameplay/StageTemplate.h"

namespace StageCatalog {

std::vector<StageRecipe> NormalRecipes();
std::vector<StageRecipe> BonusRecipes();

std::vector<StageTemplate> NormalStages();
std::vector<StageTemplate> BonusStages();

}  // namespace StageCatalog

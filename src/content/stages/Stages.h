// The recipes of the game's stages, one file each under content/stages/, with their looks and props
// in a table at the top of the file: the ten normal stages in play order, then the three bonus
// stages. Their gameplay numbers come from content/StageProgression, applied by the catalog.
#pragma once

#include "content/stages/StageRecipe.h"

namespace Stages {

StageRecipe Meadow();
StageRecipe Beach();
StageRecipe AutumnForest();
StageRecipe SnowyHills();
StageRecipe DesertOasis();
StageRecipe CandyLand();
StageRecipe NightGarden();
StageRecipe VolcanoRim();
StageRecipe Jungle();
StageRecipe SkyIslands();

StageRecipe GoldenRush();
StageRecipe ChubbyParty();
StageRecipe SpeedFrenzy();

}  // namespace Stages

/*
 * Start caches the enclosing stage and the gameplay manager; Update then tests the water level
 * against half the goal.
 */
#include "props/TeaPot.h"

#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "props/WaterReveal.h"

void TeaPot::Start() {
    stage = WaterReveal::FindEnclosingStage(*this);
    gm = GameplayManager::Instance;
}

void TeaPot::Update() {
    if (gm == nullptr || stage == nullptr) {
        return;
    }
    WaterReveal::ShowWhenReached(steam, stage->waterLevelGoal, 0.5, gm->currentWaterLevel);
}

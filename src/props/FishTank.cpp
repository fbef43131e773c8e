/*
 * Finds its stage and the gameplay manager once at start, then on each update checks four fish
 * against rising shares of the water goal, from 20% to 85%.
 */
#include "props/FishTank.h"

#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "props/WaterReveal.h"

void FishTank::Start() {
    stage = WaterReveal::FindEnclosingStage(*this);
    gm = GameplayManager::Instance;
}

void FishTank::Update() {
    if (gm == nullptr || stage == nullptr) {
        return;
    }
    const float goal = stage->waterLevelGoal;
    const float level = gm->currentWaterLevel;
    WaterReveal::ShowWhenReached(fish1, goal, 0.2, level);
    WaterReveal::ShowWhenReached(fish2, goal, 0.4, level);
    WaterReveal::ShowWhenReached(fish3, goal, 0.6, level);
    WaterReveal::ShowWhenReached(fish4, goal, 0.85, level);
}

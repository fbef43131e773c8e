/*
 * Finds its stage and the gameplay manager once at start, then on each update checks two card
 * layers against 33% and 66% of the water goal.
 */
#include "props/Cards.h"

#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "props/WaterReveal.h"

void Cards::Start() {
    stage = WaterReveal::FindEnclosingStage(*this);
    gm = GameplayManager::Instance;
}

void Cards::Update() {
    if (gm == nullptr || stage == nullptr) {
        return;
    }
    const float goal = stage->waterLevelGoal;
    const float level = gm->currentWaterLevel;
    WaterReveal::ShowWhenReached(cards1, goal, 0.33, level);
    WaterReveal::ShowWhenReached(cards2, goal, 0.66, level);
}

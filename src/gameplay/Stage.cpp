/*
 * Turns the stage's water level into a world height between two marker positions read in Awake,
 * hands out the droplet paths in rotation, and shows the completion decoration when
 * GameplayManager::OnStageComplete fires.
 */
#include "gameplay/Stage.h"

#include "gameplay/GameplayManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/path/PathCreator.h"
#include "platform/tween/Tween.h"

void Stage::Awake() {
    if (waterFirstDropTransform != nullptr) {
        waterStartPos = waterFirstDropTransform->GetPosition();
    }
    if (waterGoalTransform != nullptr) {
        waterEndPos = waterGoalTransform->GetPosition();
    }
}

void Stage::OnEnable() {
    Listen(GameplayManager::OnStageComplete, &Stage::StageComplete);
}

void Stage::UpdateWaterLevel(float newWaterLevel, float waterSpeed) {
    // The goal is a divisor below, so it has to be positive.
    if (newWaterLevel <= 0.0f || waterPlane == nullptr || waterLevelGoal <= 0.0f) {
        return;
    }
    // Linear and unclamped: with markers at y 0 and y 10 and a goal of 200, level 50 gives 2.5 and
    // level 220 gives 11.
    const float height =
        waterStartPos.y + (waterEndPos.y - waterStartPos.y) * (newWaterLevel / waterLevelGoal);
    waterTween.Cancel();
    waterTween = Tween::MoveWorldY(waterPlane->GetGameObject(), height, waterSpeed);
}

PathCreator* Stage::GetNextPath() {
    if (stagePaths.empty()) {
        return nullptr;
    }
    // Steps before reading: with three paths and pathNum at 0, calls yield 1, 2, 0.
    pathNum += 1;
    if (pathNum >= static_cast<int>(stagePaths.size())) {
        pathNum = 0;
    }
    return stagePaths[static_cast<std::size_t>(pathNum)];
}

void Stage::StageComplete() {
    if (stageCompleteAnim != nullptr) {
        if (stageCompleteParent != nullptr) {
            stageCompleteParent->SetActive(true);
        }
        stageCompleteAnim->SetTrigger("complete");
    } else if (stageCompleteParent != nullptr) {
        stageCompleteParent->SetActive(true);
    }
}

#include "props/WaterReveal.h"

#include "gameplay/Stage.h"
#include "platform/engine/GameObject.h"

namespace WaterReveal {

Stage* FindEnclosingStage(const Component& component) {
    for (const Transform* t = &component.GetTransform(); t != nullptr; t = t->GetParent()) {
        if (Stage* stage = t->GetGameObject().GetComponent<Stage>()) {
            return stage;
        }
    }
    return nullptr;
}

bool IsReached(float waterLevelGoal, double fraction, float currentWaterLevel) {
    return static_cast<double>(waterLevelGoal) * fraction <= static_cast<double>(currentWaterLevel);
}

void ShowWhenReached(GameObject* object, float waterLevelGoal, double fraction,
                     float currentWaterLevel) {
    if (object != nullptr && !object->IsActiveSelf() &&
        IsReached(waterLevelGoal, fraction, currentWaterLevel)) {
        object->SetActive(true);
    }
}

}  // namespace WaterReveal

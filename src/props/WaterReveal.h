// What the water-level props share: finding the stage that holds them, and showing a decoration
// once the pool has reached its share of the goal. Shown decorations stay shown.
#pragma once

#include "platform/engine/GameObject.h"

class Component;
class Stage;

namespace WaterReveal {

// The Stage on the component's own object or the nearest parent that has one; null when none.
Stage* FindEnclosingStage(const Component& component);

// Whether the level has reached goal × fraction, worked in double precision from the float
// goal and level.
inline bool IsReached(float waterLevelGoal, double fraction, float currentWaterLevel) {
    return static_cast<double>(waterLevelGoal) * fraction <= static_cast<double>(currentWaterLevel);
}

// Shows the object when the level has reached its share and it is not shown yet. Inline: the
// props ask it of each of their decorations every frame.
inline void ShowWhenReached(GameObject* object, float waterLevelGoal, double fraction,
                            float currentWaterLevel) {
    if (object != nullptr && !object->IsActiveSelf() &&
        IsReached(waterLevelGoal, fraction, currentWaterLevel)) {
        object->SetActive(true);
    }
}

}  // namespace WaterReveal

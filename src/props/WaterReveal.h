// What the water-level props share: finding the stage that holds them, and showing a decoration
// once the pool has reached its share of the goal. Shown decorations stay shown.
#pragma once

class Component;
class GameObject;
class Stage;

namespace WaterReveal {

// The Stage on the component's own object or the nearest parent that has one; null when none.
Stage* FindEnclosingStage(const Component& component);

// Whether the level has reached goal × fraction, worked in double precision from the float
// goal and level.
bool IsReached(float waterLevelGoal, double fraction, float currentWaterLevel);

// Shows the object when the level has reached its share and it is not shown yet.
void ShowWhenReached(GameObject* object, float waterLevelGoal, double fraction,
                     float currentWaterLevel);

}  // namespace WaterReveal

// A minimal working stage: two paths from a spawner down to the edge of a pool, the landing point
// and the water trigger within a droplet's jump, a camera. No looks. Tests, the headless runs and,
// until the real stages replace them, the game's stage list are built on it.
#pragma once

#include "gameplay/StageTemplate.h"

class GameObject;
class Scene;

namespace TestStage {

// The stage with these values, laid out as the table at the top of TestStage.cpp says.
GameObject& Build(Scene& scene, const StageData& data);
StageTemplate Make(const StageData& data);

}  // namespace TestStage

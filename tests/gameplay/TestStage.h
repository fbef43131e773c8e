// A minimal working stage for tests: two paths from a spawner down to the edge of a pool, the
// landing point and the water trigger within a droplet's jump, a camera. No looks.
#pragma once

#include "gameplay/StageTemplate.h"

class GameObject;
class Scene;

namespace TestStage {

// The stage with these values, laid out as the table at the top of TestStage.cpp says.
GameObject& Build(Scene& scene, const StageData& data);
StageTemplate Make(const StageData& data);

}  // namespace TestStage

// Builders of the props that do something (ScenePropKind): each puts together the decoration and
// wires its prop component (reveals, clocks, bounce, drift, follow, path). Each returns the root.
#pragma once

#include "content/stages/StageRecipe.h"

class GameObject;
class Scene;

namespace ScenePropKit {

GameObject& Make(Scene& scene, const SceneProp& prop);

}  // namespace ScenePropKit

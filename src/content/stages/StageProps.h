// Builders of the stages' decorations: one friendly low-poly prop per PropKind, placed, turned and
// sized as the Prop says. Each returns the prop's root object; call them while a stage is built.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "content/stages/StageRecipe.h"

class GameObject;
class Scene;

namespace StageProps {

GameObject& Make(Scene& scene, const Prop& prop);

// A rainbow of arcs standing over `center`, facing -Z (the camera's side).
GameObject& MakeRainbow(Scene& scene, const glm::vec3& center, float radius);
// Confetti shot up from `position` in the given colours, for as long as it is shown.
GameObject& MakeConfetti(Scene& scene, const glm::vec3& position,
                         const std::vector<glm::vec4>& colors);

}  // namespace StageProps

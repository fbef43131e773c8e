// Builds a stage from its recipe: the Stage with the recipe's values, the sky and lights, the
// ground, the tracks (the stage's paths), the spawner, the pool with its "Water" trigger, the
// landing point, the "JumpAnimTrigger" over the jumps, the camera, the props, and the completion
// decoration that grows in when the pool is full.
#pragma once

#include <glm/glm.hpp>

#include "content/stages/StageRecipe.h"
#include "gameplay/StageTemplate.h"

class GameObject;
class Scene;

namespace StageAssembler {

// How high a droplet flies above the point where it leaves a path: an impulse of 10 up under a
// gravity of 9.81 rises 10² / (2 × 9.81) ≈ 5.1 units.
inline constexpr float JumpRise = 5.1f;

GameObject& Build(Scene& scene, const StageRecipe& recipe);
StageTemplate Make(const StageRecipe& recipe);

// The box, centre and size, that a jump from each track's end toward the landing point passes
// through near its top: droplets turn their flips in it.
void JumpZone(const StageRecipe& recipe, glm::vec3& center, glm::vec3& size);

}  // namespace StageAssembler

// A patch of grass on bare soil under a fixed camera, with or without one still actor standing in
// it: two pictures of the same field that show what the bending does. Wind is off, so the
// pictures differ only where the actor bends the blades.
#pragma once

#include <glm/glm.hpp>

class Scene;

namespace GrassTestScene {

inline constexpr glm::vec3 ActorCentre{0.0f, 0.2f, 0.0f};
inline constexpr float ActorRadius = 0.5f;
inline constexpr glm::vec2 PatchSize{3.0f, 2.0f};  // centred on the origin
inline constexpr float BladeHeight = 0.3f;

void Build(Scene& scene, bool hasActor);

}  // namespace GrassTestScene

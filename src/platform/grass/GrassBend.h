// How a grass blade bends away from the actors near it and sways in the wind: the formula the
// grass shader runs (GrassBend.inl), compiled here as C++ so the game and its tests get the same
// numbers.
#pragma once

#include <glm/glm.hpp>

namespace GrassBend {

// The most actors one field bends around; the shader's array has this size.
inline constexpr int MaxActors = 32;

// The horizontal push (x, z) that one actor (centre, radius) with its trail (where the path it
// parted starts closing, x, y, z) gives a blade's tip.
glm::vec2 GrassActorPush(glm::vec3 root, float height, glm::vec4 actor, glm::vec4 trail);
// The wind's lean of a blade's tip at that time; wind is (direction × strength, speed, wave
// number).
glm::vec2 GrassWind(glm::vec3 root, float height, float phase, float time, glm::vec4 wind);
// The wind and the first actorCount actors with their trails together.
glm::vec2 GrassBend(glm::vec3 root, float height, float phase, float time, glm::vec4 wind,
                    glm::vec4 actors[MaxActors], glm::vec4 trails[MaxActors], int actorCount);
// The point at t (0 root, 1 tip) of a blade whose tip is pushed by bend; the blade keeps its
// length, so a blade pushed far lies low.
glm::vec3 GrassBladePoint(glm::vec3 root, float height, glm::vec2 bend, float t);

// The same functions as GLSL text, for the shader to put before its main.
extern const char* const Source;

}  // namespace GrassBend

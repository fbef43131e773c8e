// Scatters grass blades for a grass field: along a track's top, or over a rectangle of ground.
// The same arguments give the same blades on every machine.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/grass/GrassPhysics.h"

namespace GrassScatter {

// Along the curve through the points (as the track is drawn), in a strip of that width centred on
// it, thicker down the middle.
void AlongTrack(const std::vector<glm::vec3>& points, float width, float bladeHeight,
                float bladesPerSquareUnit, std::uint32_t seed,
                std::vector<GrassPhysics::Blade>& out);

// Over a level rectangle (x, z size) centred on a point.
void InRectangle(const glm::vec3& centre, const glm::vec2& size, float bladeHeight,
                 float bladesPerSquareUnit, std::uint32_t seed,
                 std::vector<GrassPhysics::Blade>& out);

}  // namespace GrassScatter

/*
 * Includes the same formula text twice, first as C++ functions, then as the string Source.
 */
#include "platform/grass/GrassBend.h"

#include <cmath>

namespace GrassBend {

using glm::clamp;
using glm::dot;
using glm::length;
using glm::max;
using glm::min;
using glm::mix;
using glm::smoothstep;
using glm::sqrt;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using std::sin;

#define PLINKWELL_GRASS_SHARED(...) __VA_ARGS__
#include "platform/grass/GrassBend.inl"
#undef PLINKWELL_GRASS_SHARED

static_assert(GrassMaxActors == MaxActors);

// Stringizing takes the whole argument list, so commas in the formulas stay in the text.
#define PLINKWELL_GRASS_SHARED(...) #__VA_ARGS__
const char* const Source =
#include "platform/grass/GrassBend.inl"
    ;
#undef PLINKWELL_GRASS_SHARED

}  // namespace GrassBend

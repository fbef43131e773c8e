// Something the grass bends around: a sphere that follows its object. The grass field it is
// registered with reads it each frame while the object is active.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class GrassActor : public Component {
public:
    float radius = 0.45f;    // how far from its centre blades are pushed aside
    glm::vec3 centre{0.0f};  // in the object's own space
    // Centre (x, y, z) and reach (w) in the world, growing and shrinking with the object.
    glm::vec4 GetSphere() const;
};

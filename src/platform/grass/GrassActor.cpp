#include "platform/grass/GrassActor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"

glm::vec4 GrassActor::GetSphere() const {
    const Transform& transform = GetTransform();
    const glm::vec3 world = glm::vec3(transform.LocalToWorld() * glm::vec4(centre, 1.0f));
    const glm::vec3 scale = glm::abs(transform.GetLossyScale());
    return {world, radius * std::max({scale.x, scale.y, scale.z})};
}

// What a ray test found: the collider, the world point where the ray enters it, and the distance.
#pragma once

#include <glm/glm.hpp>

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

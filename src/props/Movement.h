// Drifts its object through the world at a steady velocity (clouds, balloons).
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class Movement : public Component {
public:
    Movement() { SetPresentationOnly(true); }  // moves a decoration
    glm::vec3 movementVector{0.0f};            // world units per second

    void Update() override;
};

// Keeps a decoration alive: turns it steadily about one of its own axes and bobs it up and down
// around where it was placed. Nothing in the game reads it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

class PropMotion : public Component {
public:
    PropMotion() { SetPresentationOnly(true); }  // sways a decoration
    glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};        // local
    float spinDegreesPerSecond = 0.0f;
    float bobHeight = 0.0f;  // local units, either side of the rest height
    float bobSeconds = 3.0f;
    float phase = 0.0f;  // 0..1 of a bob, so neighbours do not move in step

    void Awake() override;
    void Update() override;

private:
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float spinAngle = 0.0f;  // degrees
    float bobTurn = 0.0f;    // 0..1
};

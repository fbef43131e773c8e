// Keeps its object at an offset from another one, in the world and along the other's own axes,
// optionally turned as the other is.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class Transform;

class FollowObject : public Component {
public:
    FollowObject() { SetPresentationOnly(true); }  // moves a decoration
    Transform* ObjectToFollow = nullptr;
    glm::vec3 WorldOffset{0.0f};
    glm::vec3 LocalOffset{0.0f};  // along the followed object's right, up and forward
    bool MatchRotation = false;

    void LateUpdate() override;
};

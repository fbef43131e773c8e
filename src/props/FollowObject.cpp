#include "props/FollowObject.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Transform.h"

void FollowObject::LateUpdate() {
    if (ObjectToFollow == nullptr) {
        return;
    }
    const Transform& followed = *ObjectToFollow;
    Transform& transform = GetTransform();
    // The followed object's axes from one read of its rotation (Right, Up and Forward each read
    // it).
    const glm::quat rotation = followed.GetRotation();
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    transform.SetPosition(followed.GetPosition() + WorldOffset + LocalOffset.x * right +
                          LocalOffset.y * up + LocalOffset.z * forward);
    if (MatchRotation) {
        transform.SetRotation(followed.localRotation);
    }
}

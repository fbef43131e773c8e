#include "props/LookAtCam.h"

#include <glm/gtc/quaternion.hpp>

#include "gameplay/GameplayManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"

void LookAtCam::Update() {
    const GameplayManager* gm = GameplayManager::Instance;
    if (gm == nullptr || gm->mainCam == nullptr) {
        return;
    }
    Transform& transform = GetTransform();
    const glm::vec3 toward = gm->mainCam->GetTransform().GetPosition() - transform.GetPosition();
    const float length = glm::length(toward);
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Straight above or below, or on the camera itself, there is no upright way to face it.
    if (length < 1e-5f || glm::length(glm::cross(toward / length, up)) < 1e-5f) {
        return;
    }
    transform.SetRotation(glm::quatLookAtLH(toward / length, up));
}

#include "props/MoveCamera.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/DebugGui.h"

namespace {
constexpr float FollowRate = 2.0f;  // share of the remaining way per second
}

void MoveCamera::LateUpdate() {
    // With no stops, or pointed past them, there is nowhere to go: the camera stays put.
    if (camera == nullptr || index < 0 || index >= static_cast<int>(allCameraTransforms.size())) {
        return;
    }
    const Transform* target = allCameraTransforms[static_cast<std::size_t>(index)];
    if (target == nullptr) {
        return;
    }
    Transform& moved = camera->GetTransform();
    const float t = std::clamp(FollowRate * Time::deltaTime, 0.0f, 1.0f);
    moved.SetPosition(glm::mix(moved.GetPosition(), target->GetPosition(), t));
    moved.SetRotation(glm::slerp(moved.GetRotation(), target->GetRotation(), t));
}

void MoveCamera::OnDebugGui(DebugGui& gui) {
    if (gui.Button({100.0f, 450.0f, 200.0f, 100.0f}, "Move camera") &&
        !allCameraTransforms.empty()) {
        index = (index + 1) % static_cast<int>(allCameraTransforms.size());
    }
}

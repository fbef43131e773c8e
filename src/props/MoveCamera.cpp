#include "props/MoveCamera.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/DebugGui.h"

namespace {
constexpr float FollowRate = 2.0f;  // share of the remaining way per second

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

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
    if (IsStillAtRest(moved, *target, t)) {
        return;
    }
    const glm::vec3 position = moved.localPosition;
    const glm::quat rotation = moved.localRotation;
    moved.SetPosition(glm::mix(moved.GetPosition(), target->GetPosition(), t));
    moved.SetRotation(glm::slerp(moved.GetRotation(), target->GetRotation(), t));
    if (SameBits(moved.localPosition, position) && SameBits(moved.localRotation, rotation)) {
        KeepRest(moved, *target, t);
    } else {
        restMoved = nullptr;
    }
}

void MoveCamera::KeepRest(const Transform& moved, const Transform& target, float step) {
    restMoved = &moved;
    restTarget = &target;
    restStep = step;
    // Made now, from the poses the step just found at rest.
    restMovedVersion = moved.WorldVersion();
    restTargetVersion = target.WorldVersion();
    // The camera and its stop mostly hang under one stage: the stop's walk up its chain checks
    // what they share, and the camera's stops there.
    restShared = nullptr;
    for (const Transform* up = moved.GetParent(); up != nullptr && restShared == nullptr;
         up = up->GetParent()) {
        for (const Transform* t = &target; t != nullptr; t = t->GetParent()) {
            if (t == up) {
                restShared = up;
                break;
            }
        }
    }
}

bool MoveCamera::IsStillAtRest(const Transform& moved, const Transform& target, float step) const {
    // The stop's chain first: found current, all of it is, the shared part too.
    return restMoved == &moved && restTarget == &target && SameBits(restStep, step) &&
           target.CurrentWorldVersion() == restTargetVersion &&
           moved.CurrentWorldVersion(restShared) == restMovedVersion;
}

void MoveCamera::OnDebugGui(DebugGui& gui) {
    if (gui.Button({100.0f, 450.0f, 200.0f, 100.0f}, "Move camera") &&
        !allCameraTransforms.empty()) {
        index = (index + 1) % static_cast<int>(allCameraTransforms.size());
    }
}

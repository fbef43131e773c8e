// Glides the camera to one of a list of camera stops; a debug button steps to the next stop.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

class Camera;
class Transform;

class MoveCamera : public Component {
public:
    Camera* camera = nullptr;
    std::vector<Transform*> allCameraTransforms;
    int index = 0;

    void LateUpdate() override;
    void OnDebugGui(DebugGui& gui) override;

private:
    // Once a glide step leaves the camera exactly where it was, the next one with the same poses up
    // both chains (the camera's and its stop's) and the same step would too: it is skipped until
    // one of them changes. The kept world matrices tell: while both are still the ones made at
    // rest, every pose up both chains is too, bit for bit, and their test compares no more than
    // the old poses would. One found stale costs a glide step, which again changes nothing.
    void KeepRest(const Transform& moved, const Transform& target, float step);
    bool IsStillAtRest(const Transform& moved, const Transform& target, float step) const;
    const Transform* restMoved = nullptr;  // null while gliding
    const Transform* restTarget = nullptr;
    const Transform* restShared =
        nullptr;  // the nearest of the camera's parents on the stop's chain
    std::uint64_t restMovedVersion = 0;
    std::uint64_t restTargetVersion = 0;
    float restStep = 0.0f;
};

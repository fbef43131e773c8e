// Glides the camera to one of a list of camera stops; a debug button steps to the next stop.
#pragma once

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
};

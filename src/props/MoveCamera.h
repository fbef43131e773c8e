// Glides the camera to one of a list of camera stops; a debug button steps to the next stop.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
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
    // one of them changes.
    struct Pose {
        const Transform* transform = nullptr;  // null between the two chains
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    void KeepRest(const Transform& moved, const Transform& target, float step);
    bool IsStillAtRest(const Transform& moved, const Transform& target, float step) const;
    std::vector<Pose> restPoses;  // empty while gliding
    float restStep = 0.0f;
};

#include "content/IconScene.h"

#include <glm/glm.hpp>

#include "content/SceneKit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderSettings.h"

namespace {

// World units, Y up; the droplet stands at the origin, 0.9 tall.
struct IconLayout {
    glm::vec3 cameraPosition;
    glm::vec3 lookAt;
    float fieldOfView;
    float yawDegrees;  // 180 turns the face to the camera; a little more shows its roundness
};
const IconLayout Icon = {{0.0f, 0.75f, -2.45f}, {0.0f, 0.43f, 0.0f}, 26.0f, 198.0f};

}  // namespace

namespace IconScene {

void Build(Scene& scene) {
    RenderSettings::Reset();
    RenderSettings::shadowStrength = 0.0f;
    SceneKit::MakeLights(scene);
    SceneKit::MakeCamera(scene, Icon.cameraPosition, Icon.lookAt, Icon.fieldOfView);
    GameObject& droplet =
        SceneKit::MakeDropletTemplate(scene, "IconDroplet", SceneKit::DropletLook{});
    droplet.transform.localRotation = Transform::EulerToQuat({0.0f, Icon.yawDegrees, 0.0f});
}

}  // namespace IconScene
